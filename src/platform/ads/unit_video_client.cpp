/*
 * Forwards an ad object's load and show requests to the shared RewardedVideoNetwork and turns the
 * outcomes into the object's callbacks. Initialize with a non-empty id has to come before LoadAd,
 * which otherwise fails at once through onFailedToLoad. Network callbacks carry a weak pointer, so
 * outcomes for a destroyed ad are dropped.
 */
#include "platform/ads/unit_video_client.h"

#include "platform/ads/rewarded_video_network.h"

namespace umb {

namespace {
std::string g_appId;
bool g_initialized = false;
}  // namespace

void UnitVideoClient::Initialize(const std::string& appId) {
  g_appId = appId;
  g_initialized = !appId.empty();
}
bool UnitVideoClient::initialized() { return g_initialized; }
const std::string& UnitVideoClient::appId() { return g_appId; }
void UnitVideoClient::Reset() {
  g_appId.clear();
  g_initialized = false;
}

void UnitVideoClient::RewardedVideoAd::LoadAd(const std::string& unitId) {
  // Stored before the checks, so even a failed load moves IsLoaded and Show to the new unit.
  _unit = unitId;
  if (!g_initialized) {
    if (onFailedToLoad) onFailedToLoad("network not initialised");
    return;
  }
  if (unitId.empty()) {
    if (onFailedToLoad) onFailedToLoad("no ad unit");
    return;
  }
  std::weak_ptr<RewardedVideoAd*> weak = _self;
  RewardedVideoNetwork::Instance().RequestVideo("A:" + unitId, [weak] {
    if (auto self = weak.lock(); self && (*self)->onLoaded) (*self)->onLoaded();
  });
}

bool UnitVideoClient::RewardedVideoAd::IsLoaded() const {
  return !_unit.empty() && RewardedVideoNetwork::Instance().IsLoaded("A:" + _unit);
}

void UnitVideoClient::RewardedVideoAd::Show() {
  if (!IsLoaded()) return;
  std::weak_ptr<RewardedVideoAd*> weak = _self;
  RewardedVideoNetwork::Instance().Show("A:" + _unit, [weak](bool watched) {
    auto self = weak.lock();
    if (!self) return;
    RewardedVideoAd* ad = *self;
    // The reward is reported before the close, so a close handler already finds it granted.
    if (watched && ad->onRewarded) ad->onRewarded();
    if (ad->onClosed) ad->onClosed();
  });
}

}  // namespace umb
