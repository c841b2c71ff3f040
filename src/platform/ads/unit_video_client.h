#pragma once
#include <functional>
#include <memory>
#include <string>

namespace umb {

/// Client library of the first network kind: the game creates a rewarded-video object, requests a video for a
/// unit ahead of time and listens to its events.
class UnitVideoClient {
 public:
  static void Initialize(const std::string& appId);
  static bool initialized();
  static const std::string& appId();
  static void Reset();

  class RewardedVideoAd {
   public:
    std::function<void()> onLoaded;
    std::function<void(const std::string& message)> onFailedToLoad;
    std::function<void()> onRewarded;
    std::function<void()> onClosed;

    void LoadAd(const std::string& unitId);
    bool IsLoaded() const;
    /// Shows the loaded video; events follow (rewarded when watched to its end, then closed).
    void Show();

   private:
    std::string _unit;
    // Loads finish later; a callback must not reach an ad object that is gone by then.
    std::shared_ptr<RewardedVideoAd*> _self = std::make_shared<RewardedVideoAd*>(this);
  };
};

}  // namespace umb
