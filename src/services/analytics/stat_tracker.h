#pragma once
#include "platform/engine/component.h"

namespace umb {

class IAttemptCounterView;

/// The level's statistics, one kind per play type; the player controller tells it of starts, deaths, jumps,
/// wall hits and the win. The base does nothing but count attempts.
class StatTracker : public Component {
 public:
  int _attemptCount = 0;
  /// The scene's level loader (shows the attempt count).
  IAttemptCounterView* Map = nullptr;

  virtual void TrackLevelStart() {}
  virtual float GetCurrentLevelTime() { return 0; }
  virtual void TrackLevelCompleted(int /*level*/, float /*gameTime*/, float /*levelTime*/) {}
  virtual void LoadNextScreen() {}
  virtual int TrackPlayerDie(int /*enemyIndex*/, int deadCount, float /*totalTime*/, float /*levelTime*/) {
    return deadCount;
  }
  virtual void SetLevelTryTime(int /*level*/, float /*levelTime*/) {}
  virtual void IncreaseJumpCount() {}
  virtual void IncreaseWallCount() {}
  virtual void IncreaseAttemptCount();
};

}  // namespace umb
