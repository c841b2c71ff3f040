#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "economy/ads_config.h"
#include "economy/base_ads.h"

namespace umb {

/// Rewarded videos from three networks in the configured priority, with a waiting time between videos.
class AdManager {
 public:
  static AdManager& getInstance();

  void initAds(const std::string& configJson);
  bool canShowRewardAds();
  void showRewardAds();
  void setRewardAdCallback(std::function<void(bool)> callback) { _rewardAdCallback = std::move(callback); }
  void update();
  float getRemainTime();
  const AdsConfigParser& getConfig() const { return config; }
  bool isInitialized() const { return initialized; }
  const std::vector<std::shared_ptr<BaseAds>>& networks() const { return adsList; }
  float currentWait() const { return currentMinTimeShow; }
  bool preloadCalled() const { return didCallPreloadAds; }

  /// "Now" in seconds since 2000-01-01; replaceable so tests can move the clock.
  static void SetClock(std::function<double()> clock);
  static double Now();
  /// Forgets everything (tests): a new manager as at process start.
  static void ResetForTests();

  /// The requester's handler for the video being shown; the requester sets it and clears it when served.
  std::function<void(bool)> _rewardAdCallback;

 private:
  AdManager();
  void OnAdResult(bool ret);

  std::vector<std::shared_ptr<BaseAds>> adsList;
  std::vector<std::shared_ptr<BaseAds>> _all;
  AdsConfigParser config;
  bool didCallPreloadAds = false;
  double lastShowAdTime = 0;
  bool initialized = false;
  float currentMinTimeShow = 15;
};

}  // namespace umb
