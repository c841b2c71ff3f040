#pragma once
#include <string>

#include "platform/engine/component.h"

namespace umb {

class Text;

/// The statistics screen ("_01_StatsScene"): levels reached, play time, time and attempts per level, score.
class StatsMenuController : public Component {
 public:
  Text* levelLabel = nullptr;
  Text* playTimeLabel = nullptr;
  Text* timePerLevelLabel = nullptr;
  Text* attemptLabel = nullptr;
  Text* attemptPerLevelLabel = nullptr;
  Text* scoreLabel = nullptr;

  void updateUserStats();
  void home();
  void showLeaderboard();
  void showAchievement();
  void showLoadingPopup();
  void hideLoadingPopup(bool force);
  void showErrorPopup(const std::string& msg);

  /// Whole hours, minutes and seconds, "{0:D2}:{1:D2}:{2:D2}".
  static std::string FormatHms(double seconds);

  void Start() override;
  void Update() override;
  void OnApplicationPause(bool paused) override;
  void OnApplicationFocus(bool focused) override;
};

}  // namespace umb
