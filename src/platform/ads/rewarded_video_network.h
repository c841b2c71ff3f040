#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "platform/ads/video_presenter.h"

namespace umb {

/// Our own rewarded-video network: no outside ad network can be reached from the game, so this plays the part of
/// the networks' client libraries. A video is "loaded" a short while after it is requested and plays as a
/// full-screen panel for a set length; closing it early earns nothing.
class RewardedVideoNetwork {
 public:
  struct Settings {
    float loadSeconds = 1.0f;
    float videoSeconds = 15.0f;
  };

  static RewardedVideoNetwork& Instance();

  /// Settings from UMB_AD_LOAD_SECONDS and UMB_AD_VIDEO_SECONDS when set (tests make videos short).
  void LoadSettingsFromEnvironment();
  void Configure(Settings settings) { _settings = settings; }
  Settings settings() const { return _settings; }
  /// The presenter that shows videos; without one a video cannot be shown.
  void SetPresenter(std::shared_ptr<VideoPresenter> presenter) { _presenter = std::move(presenter); }
  VideoPresenter* presenter() const { return _presenter.get(); }

  /// Starts loading a video for `unit`; `loaded` runs on the main thread when it is ready.
  void RequestVideo(const std::string& unit, std::function<void()> loaded);
  bool IsLoaded(const std::string& unit) const;
  bool IsShowing() const { return _presenter && _presenter->presenting(); }
  /// Plays the loaded video of `unit` (consuming it); false when none is loaded or one is already showing.
  bool Show(const std::string& unit, std::function<void(bool watchedToEnd)> done);

  /// Advances loading by real time (the ads system calls it once a frame).
  void Update(float unscaledDt);
  void Reset();

 private:
  struct Pending {
    float remaining;
    std::function<void()> loaded;
  };
  Settings _settings;
  std::shared_ptr<VideoPresenter> _presenter;
  std::map<std::string, Pending> _loading;
  std::map<std::string, bool> _loaded;
};

}  // namespace umb
