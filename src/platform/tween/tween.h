#pragma once
#include <functional>
#include <memory>
#include <string_view>

#include "platform/tween/ease.h"

namespace umb {

class Component;
class GameObject;
class Tween;
using TweenPtr = std::shared_ptr<Tween>;

/// How a tween repeats: from the start again, or forward then backward (yoyo).
enum class LoopType { Restart, Yoyo };

/// A running animation over time. Created through `Tweens`, owned by `TweenManager` until it completes or is
/// killed; the handle stays valid afterwards and reports `isActive() == false`. Setters chain:
///   Tweens::To(get, set, 1.0f, 0.3f)->SetEase(Ease::OutBack)->SetUnscaled()->OnComplete([] { ... });
/// Unless set otherwise a tween plays once, on scaled time, with the default ease easeOutQuad.
class Tween : public std::enable_shared_from_this<Tween> {
 public:
  using Callback = std::function<void()>;

  explicit Tween(float duration);
  virtual ~Tween() = default;
  Tween(const Tween&) = delete;
  Tween& operator=(const Tween&) = delete;

  TweenPtr SetEase(Ease ease);
  /// Ease by name; an unknown name throws std::invalid_argument.
  TweenPtr SetEase(std::string_view easeName);
  TweenPtr SetDelay(float seconds);
  /// `loops` cycles in all (1 = play once); -1 repeats without end.
  TweenPtr SetLoops(int loops, LoopType type = LoopType::Restart);
  /// Run on unscaled time: keeps going while the game's time scale is 0.
  TweenPtr SetUnscaled(bool unscaled = true);
  /// The owner whose tweens TweenManager::KillTarget kills together.
  TweenPtr SetTarget(const void* target);
  /// As above, and the tween is dropped silently (no callbacks) once the object or component is destroyed.
  TweenPtr SetTarget(const GameObject* owner);
  TweenPtr SetTarget(const Component* owner);
  /// Dropped silently once `alive` returns false (checked before every step).
  TweenPtr SetLink(std::function<bool()> alive);

  TweenPtr OnStart(Callback cb);         ///< once, when the delay has passed
  TweenPtr OnUpdate(Callback cb);        ///< after every applied step
  TweenPtr OnStepComplete(Callback cb);  ///< at the end of every cycle
  TweenPtr OnComplete(Callback cb);      ///< when the last cycle ends (or on Kill(true))
  TweenPtr OnKill(Callback cb);          ///< whenever it stops for good

  /// Stops for good. With `complete` the end value is applied and OnComplete runs first.
  void Kill(bool complete = false);
  void Complete() { Kill(true); }
  /// Stops without applying anything or calling any callback (its owner is gone).
  void Drop() { _active = false; }
  bool linkBroken() const { return _link && !_link(); }
  void Pause() { _paused = true; }
  void Play() { _paused = false; }

  bool isActive() const { return _active; }
  bool isPlaying() const { return _active && !_paused; }
  bool isComplete() const { return _completed; }
  bool isUnscaled() const { return _unscaled; }
  const void* target() const { return _target; }
  float duration() const { return _duration; }
  float delay() const { return _delay; }
  Ease ease() const { return _ease; }
  int loops() const { return _loops; }
  int completedLoops() const { return _completedLoops; }
  /// Seconds played past the delay, over all cycles.
  float elapsed() const { return _position; }

  /// Moves the tween on by dt seconds (the manager passes scaled or unscaled time as the tween asks).
  void Advance(float dt);

 protected:
  /// Called once when the delay has passed, before the first value is applied: read start values here.
  virtual void Startup() {}
  /// Applies the eased progress (0 at the start value, 1 at the end value; may overshoot).
  virtual void Apply(float easedProgress) = 0;

 private:
  void EnsureStarted();
  void ApplyCycle(int cycle, float local);
  void Finish(bool callComplete);

  float _duration;
  float _delay = 0;
  float _delayLeft = 0;
  Ease _ease = Ease::OutQuad;
  int _loops = 1;
  LoopType _loopType = LoopType::Restart;
  bool _unscaled = false;
  const void* _target = nullptr;
  bool _active = true, _paused = false, _started = false, _completed = false;
  float _position = 0;
  int _completedLoops = 0;
  std::function<bool()> _link;
  Callback _onStart, _onUpdate, _onStepComplete, _onComplete, _onKill;
};

}  // namespace umb
