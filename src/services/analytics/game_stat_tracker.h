#pragma once
#include "services/analytics/stat_tracker.h"

namespace umb {

/// Built-in levels: stores times and counters, unlocks the next level and reports scores.
class GameStatTracker : public StatTracker {
 public:
  void TrackLevelStart() override;
  float GetCurrentLevelTime() override;
  void TrackLevelCompleted(int level, float gameTime, float levelTime) override;
  void LoadNextScreen() override;
  int TrackPlayerDie(int enemyIndex, int deadCount, float gameTime, float levelTime) override;
  void SetLevelTryTime(int level, float levelTime) override;
  void IncreaseJumpCount() override;
  void IncreaseWallCount() override;
  void IncreaseAttemptCount() override;
};

}  // namespace umb
