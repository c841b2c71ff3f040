#pragma once
#include <functional>

#include "platform/engine/math_types.h"
#include "platform/tween/tween.h"

namespace umb {

inline float TweenLerp(float a, float b, float t) { return a + (b - a) * t; }
inline Vec2 TweenLerp(Vec2 a, Vec2 b, float t) { return a + (b - a) * t; }
inline Vec3 TweenLerp(Vec3 a, Vec3 b, float t) { return a + (b - a) * t; }
inline Rgba TweenLerp(Rgba a, Rgba b, float t) {
  return {TweenLerp(a.r, b.r, t), TweenLerp(a.g, b.g, t), TweenLerp(a.b, b.b, t), TweenLerp(a.a, b.a, t)};
}

/// Tweens a value of type T (float, Vec2, Vec3, Rgba) through a setter. With a getter the start value is read
/// when the delay has passed; with an explicit start it is applied at once, so a delayed tween waits at it.
template <typename T>
class ValueTween : public Tween {
 public:
  using Getter = std::function<T()>;
  using Setter = std::function<void(const T&)>;

  ValueTween(Getter getter, Setter setter, T end, float duration)
      : Tween(duration), _getter(std::move(getter)), _setter(std::move(setter)), _end(end) {}
  ValueTween(Setter setter, T start, T end, float duration)
      : Tween(duration), _setter(std::move(setter)), _start(start), _end(end), _hasStart(true) {
    if (_setter) _setter(_start);
  }

  const T& startValue() const { return _start; }
  const T& endValue() const { return _end; }

 protected:
  void Startup() override {
    if (!_hasStart && _getter) _start = _getter();
  }
  void Apply(float p) override {
    if (_setter) _setter(TweenLerp(_start, _end, p));
  }
  void SetEnds(T start, T end) { _start = start; _end = end; }

 private:
  Getter _getter;
  Setter _setter;
  T _start{};
  T _end{};
  bool _hasStart = false;
};

}  // namespace umb
