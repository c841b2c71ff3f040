#pragma once
#include "services/analytics/stat_tracker.h"

namespace umb {

/// Shared levels: a win reports the completion with a score and shows the win dialog.
class OnlineLevelStatTracker : public StatTracker {
 public:
  float _winTime = 0;
  float _totalPlayTime = 0;
  float _score = 0;
  /// 400 - levelTime + (2001 - attempts while attempts < 2001, else 1000).
  static float CalcScore(float levelTime, int attemptCount);
  void TrackLevelCompleted(int level, float gameTime, float levelTime) override;
  void LoadNextScreen() override;
};

}  // namespace umb
