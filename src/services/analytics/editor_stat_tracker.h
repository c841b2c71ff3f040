#pragma once
#include "services/analytics/stat_tracker.h"

namespace umb {

/// Test play of an editor level: a win marks the level verified and shows the win dialog.
class EditorStatTracker : public StatTracker {
 public:
  float _winTime = 0;
  float _totalPlayTime = 0;
  void TrackLevelCompleted(int level, float gameTime, float levelTime) override;
  void LoadNextScreen() override;
};

}  // namespace umb
