/*
 * Creates one video object in loadAds, fills it in preloadAds and reuses it for each showing; the
 * result is reported when the video closes.
 */
#include "economy/ad_network_a_helper.h"

#include "platform/log/debug.h"

namespace umb {

void AdNetworkAHelper::loadAds() {
  if (_data.app_id.empty() || _data.reward_id.empty()) return;
  UnitVideoClient::Initialize(_data.app_id);
  _video = std::make_unique<UnitVideoClient::RewardedVideoAd>();
  _video->onRewarded = [this] { rewarded = true; };
  // The reward event only sets the flag, so a video closed without a reward reports false.
  _video->onClosed = [this] { Report(rewarded); };
  _video->onFailedToLoad = [](const std::string& message) { Debug::Log("AdNetworkA: video failed to load: " + message); };
  _video->onLoaded = [] { Debug::LogDebug("AdNetworkA: video loaded"); };
  initialized = true;
}

void AdNetworkAHelper::preloadAds() {
  if (!_data.reward_id.empty() && _video) _video->LoadAd(_data.reward_id);
}

bool AdNetworkAHelper::canShowRewardedVideo() {
  return initialized && !_data.reward_id.empty() && _video && _video->IsLoaded();
}

void AdNetworkAHelper::showRewardedVideo() {
  if (!_video) return;
  // Without this, a reward from the previous showing would still count.
  rewarded = false;
  _video->Show();
}

}  // namespace umb
