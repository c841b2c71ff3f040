#pragma once
#include "economy/base_ads.h"

namespace umb {

/// The third slot: no network stands behind it, so it never becomes ready.
class AdNetworkCHelper : public BaseAds {
 public:
  AdNetworkCHelper() : BaseAds("network_c") {}
  void loadAds() override { initialized = true; }
  void preloadAds() override { loadAds(); }
  bool canShowRewardedVideo() override { return isLoaded; }
  void showRewardedVideo() override {
    if (canShowRewardedVideo()) isLoaded = false;
  }

 private:
  bool isLoaded = false;
};

}  // namespace umb
