/*
 * Gives the manager one way to set up, query and play any network, and carries each result back
 * through Report.
 */
#pragma once
#include <functional>
#include <memory>
#include <string>

#include "economy/ads_config.h"

namespace umb {

/// One rewarded-video network behind the advertising manager.
class BaseAds : public std::enable_shared_from_this<BaseAds> {
 public:
  explicit BaseAds(std::string name) : name(std::move(name)) {}
  virtual ~BaseAds() = default;

  void initAds(const AdsConfig& data) {
    // Stored first because the adapters' loadAds reads the ids from it.
    _data = data;
    loadAds();
  }
  void setAdResultCallback(std::function<void(bool)> callback) { _adCallback = std::move(callback); }
  const std::string& getName() const { return name; }

  virtual void loadAds() = 0;
  virtual void preloadAds() = 0;
  virtual bool canShowRewardedVideo() = 0;
  virtual void showRewardedVideo() = 0;

 protected:
  // Without a callback the result is dropped; AdManager sets it only after initAds, so loadAds
  // must not report.
  void Report(bool rewarded) {
    if (_adCallback) _adCallback(rewarded);
  }
  AdsConfig _data;
  std::function<void(bool)> _adCallback;
  bool initialized = false;
  std::string name;
};

}  // namespace umb
