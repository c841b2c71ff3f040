#include "platform/tween/tween_manager.h"

#include <algorithm>

namespace umb {

TweenManager& TweenManager::Instance() {
  static TweenManager manager;
  return manager;
}

void TweenManager::Add(TweenPtr tween) {
  if (tween && tween->isActive()) _tweens.push_back(std::move(tween));
}

void TweenManager::Update(float dt, float unscaledDt) {
  _updating = true;
  // Index loop over the count at entry: callbacks may add tweens (appended, run next frame) or kill any.
  const size_t count = _tweens.size();
  for (size_t i = 0; i < count; ++i) {
    TweenPtr t = _tweens[i];
    if (t->isActive()) t->Advance(t->isUnscaled() ? unscaledDt : dt);
  }
  _updating = false;
  Compact();
}

void TweenManager::Compact() {
  if (_updating) return;
  _tweens.erase(std::remove_if(_tweens.begin(), _tweens.end(), [](const TweenPtr& t) { return !t->isActive(); }),
                _tweens.end());
}

int TweenManager::KillTarget(const void* target, bool complete) {
  if (!target) return 0;
  int n = 0;
  // Copy: completion callbacks may start new tweens on the same target, which must survive.
  auto snapshot = _tweens;
  for (auto& t : snapshot)
    if (t->isActive() && t->target() == target) { t->Kill(complete); ++n; }
  Compact();
  return n;
}

void TweenManager::KillAll(bool complete) {
  auto snapshot = _tweens;
  for (auto& t : snapshot) t->Kill(complete);
  Compact();
}

bool TweenManager::IsTweening(const void* target) const {
  return std::any_of(_tweens.begin(), _tweens.end(),
                     [&](const TweenPtr& t) { return t->isActive() && t->target() == target; });
}

int TweenManager::ActiveCount() const {
  return static_cast<int>(
      std::count_if(_tweens.begin(), _tweens.end(), [](const TweenPtr& t) { return t->isActive(); }));
}

}  // namespace umb
