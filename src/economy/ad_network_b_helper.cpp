/*
 * Plays a placement through a client with static state and reports success only for a video that
 * finished.
 */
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

// The adapter must be owned by a shared_ptr, as in AdManager::initAds, or shared_from_this throws.
// A request made while a video is showing is dropped without a report.
void AdNetworkBHelper::showRewardedVideo() {
  if (PlacementVideoClient::IsShowing()) return;
  // A new configuration may replace this adapter while its video plays.
  std::weak_ptr<BaseAds> weak = shared_from_this();
  PlacementVideoClient::Show(_data.reward_id, [weak](PlacementVideoClient::ShowResult result) {
    if (auto self = weak.lock()) static_cast<AdNetworkBHelper*>(self.get())->Report(result == PlacementVideoClient::ShowResult::Finished);
  });
}

}  // namespace umb
