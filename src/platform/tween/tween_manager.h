#pragma once
#include <vector>

#include "platform/tween/tween.h"

namespace umb {

/// Owns the running tweens and moves them once a frame. Tweens added while it updates start on the next frame.
class TweenManager {
 public:
  static TweenManager& Instance();

  void Add(TweenPtr tween);
  /// Scaled tweens move by `dt`, unscaled ones by `unscaledDt`; finished and killed tweens are dropped.
  void Update(float dt, float unscaledDt);

  /// Kills every tween whose target is `target`; returns how many.
  int KillTarget(const void* target, bool complete = false);
  void KillAll(bool complete = false);
  bool IsTweening(const void* target) const;
  /// Live tweens (not killed, not finished).
  int ActiveCount() const;

 private:
  void Compact();

  std::vector<TweenPtr> _tweens;
  bool _updating = false;
};

}  // namespace umb
