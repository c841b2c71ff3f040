#pragma once
#include "economy/base_ads.h"

namespace umb {

/// The second network: initialised once, it loads its placements on its own.
class AdNetworkBHelper : public BaseAds {
 public:
  AdNetworkBHelper() : BaseAds("network_b") {}
  void loadAds() override;
  void preloadAds() override {}
  bool canShowRewardedVideo() override;
  void showRewardedVideo() override;
};

}  // namespace umb
