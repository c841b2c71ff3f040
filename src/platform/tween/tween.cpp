/*
 * Runs one tween through its life: Advance uses up the delay, starts it, derives the cycle from
 * the total time played and applies the eased value before the callbacks. Completion and Kill both
 * end in Finish, while a broken link goes to Drop and calls nothing back. Start, update and step
 * callbacks may kill the tween, so `_active` is checked again after them.
 */
#include "platform/tween/tween.h"

#include <cmath>

#include "platform/engine/game_object.h"

namespace umb {

Tween::Tween(float duration) : _duration(duration > 0 ? duration : 0) {}

TweenPtr Tween::SetEase(Ease ease) { _ease = ease; return shared_from_this(); }
TweenPtr Tween::SetEase(std::string_view easeName) { return SetEase(EaseByName(easeName)); }
TweenPtr Tween::SetDelay(float seconds) {
  _delay = seconds > 0 ? seconds : 0;
  // Once started, a new delay changes only what delay() reports.
  if (!_started) _delayLeft = _delay;
  return shared_from_this();
}
TweenPtr Tween::SetLoops(int loops, LoopType type) {
  // Any negative count means endless, and 0 plays once.
  _loops = loops < 0 ? -1 : (loops == 0 ? 1 : loops);
  _loopType = type;
  return shared_from_this();
}
TweenPtr Tween::SetUnscaled(bool unscaled) { _unscaled = unscaled; return shared_from_this(); }
TweenPtr Tween::SetTarget(const void* target) { _target = target; return shared_from_this(); }
TweenPtr Tween::SetTarget(const GameObject* owner) {
  _target = owner;
  // By reference, not address: a new object built where a destroyed one was must not receive its tweens.
  return SetLink([owner = Ref<const GameObject>(owner)] { return IsAlive(owner); });
}
TweenPtr Tween::SetTarget(const Component* owner) {
  _target = owner;
  Ref<const Component> component(owner);
  Ref<const GameObject> object(owner ? owner->gameObject() : nullptr);
  return SetLink([component, object] { return IsAlive(component) && IsAlive(object); });
}
TweenPtr Tween::SetLink(std::function<bool()> alive) { _link = std::move(alive); return shared_from_this(); }
TweenPtr Tween::OnStart(Callback cb) { _onStart = std::move(cb); return shared_from_this(); }
TweenPtr Tween::OnUpdate(Callback cb) { _onUpdate = std::move(cb); return shared_from_this(); }
TweenPtr Tween::OnStepComplete(Callback cb) { _onStepComplete = std::move(cb); return shared_from_this(); }
TweenPtr Tween::OnComplete(Callback cb) { _onComplete = std::move(cb); return shared_from_this(); }
TweenPtr Tween::OnKill(Callback cb) { _onKill = std::move(cb); return shared_from_this(); }

void Tween::EnsureStarted() {
  if (_started) return;
  // Set before Startup and OnStart, so a Kill(true) from inside them does not start the tween
  // again.
  _started = true;
  Startup();
  if (_onStart) _onStart();
}

void Tween::ApplyCycle(int cycle, float local) {
  // Cycles count from 0, so odd ones run back; a yoyo of 2 loops therefore ends on its start
  // value.
  bool backward = _loopType == LoopType::Yoyo && (cycle % 2 == 1);
  // A backward cycle plays the same curve in reverse time, so yoyo retraces the forward motion exactly.
  Apply(EaseValue(_ease, backward ? 1 - local : local));
}

void Tween::Advance(float dt) {
  if (!_active || _paused || dt < 0) return;
  if (linkBroken()) { Drop(); return; }
  auto keep = shared_from_this();  // callbacks may drop the last outside handle
  if (_delayLeft > 0) {
    _delayLeft -= dt;
    if (_delayLeft > 0) return;
    // Time beyond the delay is played in this step: with 0.1 left and dt 0.25, the tween moves by
    // 0.15.
    dt = -_delayLeft;
    _delayLeft = 0;
  }
  EnsureStarted();
  if (!_active) return;
  _position += dt;

  if (_duration <= 0) {  // an instant tween lands on its end at once, whatever its loops
    ApplyCycle(_loops > 0 ? _loops - 1 : 0, 1);
    if (_onUpdate) _onUpdate();
    if (!_active) return;
    _completedLoops = _loops > 0 ? _loops : 1;
    if (_onStepComplete) _onStepComplete();
    if (_active) Finish(true);
    return;
  }

  // With duration 0.5 and position 1.2, cycle is 2 and local is 0.4.
  int cycle = static_cast<int>(std::floor(_position / _duration));
  if (_loops > 0 && cycle >= _loops) {
    // A step past the end lands exactly on the end of the last cycle.
    ApplyCycle(_loops - 1, 1);
    if (_onUpdate) _onUpdate();
    while (_active && _completedLoops < _loops) {
      ++_completedLoops;
      if (_onStepComplete) _onStepComplete();
    }
    if (_active) Finish(true);
    return;
  }
  float local = (_position - static_cast<float>(cycle) * _duration) / _duration;
  ApplyCycle(cycle, local);
  if (_onUpdate) _onUpdate();
  // One long step can cross several cycles; OnStepComplete runs once for each, unless a callback
  // kills the tween.
  while (_active && _completedLoops < cycle) {
    ++_completedLoops;
    if (_onStepComplete) _onStepComplete();
  }
}

void Tween::Kill(bool complete) {
  if (!_active) return;
  if (linkBroken()) { Drop(); return; }
  auto keep = shared_from_this();
  if (complete) {
    EnsureStarted();
    if (!_active) return;
    // An endless tween completes at the end of the cycle it is in.
    int last = _loops > 0 ? _loops - 1 : (_duration > 0 ? static_cast<int>(std::floor(_position / _duration)) : 0);
    ApplyCycle(last, 1);
    if (_loops > 0) _completedLoops = _loops;
  }
  Finish(complete);
}

void Tween::Finish(bool callComplete) {
  // Cleared before the callbacks, so a Kill from inside OnComplete or OnKill returns at once and
  // neither runs twice.
  _active = false;
  if (callComplete) {
    _completed = true;
    if (_onComplete) _onComplete();
  }
  if (_onKill) _onKill();
}

}  // namespace umb
