#pragma once
#include <memory>

#include "economy/base_ads.h"
#include "platform/ads/unit_video_client.h"

namespace umb {

/// The first network: a rewarded-video object per game, loaded ahead of time on request.
class AdNetworkAHelper : public BaseAds {
 public:
  AdNetworkAHelper() : BaseAds("network_a") {}
  void loadAds() override;
  void preloadAds() override;
  bool canShowRewardedVideo() override;
  void showRewardedVideo() override;

 private:
  std::unique_ptr<UnitVideoClient::RewardedVideoAd> _video;
  bool rewarded = false;
};

}  // namespace umb
