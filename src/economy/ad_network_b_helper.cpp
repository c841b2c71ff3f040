#include "economy/ad_network_b_helper.h"

#include "platform/ads/placement_video_client.h"

namespace umb {

void AdNetworkBHelper::loadAds() {
  if (_data.app_id.empty()) return;
  PlacementVideoClient::Initialize(_data.app_id, false);
  initialized = true;
}

bool AdNetworkBHelper::canShowRewardedVideo() {
  return initialized && !_data.reward_id.empty() && PlacementVideoClient::IsReady(_data.reward_id);
}

void AdNetworkBHelper::showRewardedVideo() {
  if (PlacementVideoClient::IsShowing()) return;
  PlacementVideoClient::Show(_data.reward_id, [this](PlacementVideoClient::ShowResult result) {
    Report(result == PlacementVideoClient::ShowResult::Finished);
  });
}

}  // namespace umb
