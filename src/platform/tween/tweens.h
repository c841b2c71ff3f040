#pragma once
#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

#include "platform/tween/path_tween.h"
#include "platform/tween/rotate_tween.h"
#include "platform/tween/tween_manager.h"
#include "platform/tween/value_tween.h"

namespace umb {

/// Makers of running tweens; each is added to TweenManager::Instance() and starts on the next update.
/// T is float, Vec2, Vec3 or Rgba, deduced from the end value.
class Tweens {
 public:
  /// From the getter's value (read when the delay has passed) to `end`.
  template <typename T>
  static std::shared_ptr<ValueTween<T>> To(std::type_identity_t<std::function<T()>> getter,
                                           std::type_identity_t<std::function<void(const T&)>> setter, T end,
                                           float duration) {
    return Run(std::make_shared<ValueTween<T>>(std::move(getter), std::move(setter), end, duration));
  }

  /// From `start` (applied at once) to `end`.
  template <typename T>
  static std::shared_ptr<ValueTween<T>> FromTo(std::type_identity_t<std::function<void(const T&)>> setter, T start,
                                               T end, float duration) {
    return Run(std::make_shared<ValueTween<T>>(std::move(setter), start, end, duration));
  }

  /// An angle in degrees about the view axis, from the getter's value.
  static std::shared_ptr<RotateTween> RotateZ(std::function<float()> getter, std::function<void(const float&)> setter,
                                              float endDegrees, float duration, RotateMode mode = RotateMode::Fast) {
    return Run(std::make_shared<RotateTween>(std::move(getter), std::move(setter), endDegrees, duration, mode));
  }

  /// Through the points (see PathTween). Throws std::invalid_argument for no points.
  static std::shared_ptr<PathTween> Path(PathTween::Setter setter, std::vector<Vec3> points, float duration,
                                         PathType type = PathType::Auto, bool constantSpeed = true) {
    return Run(std::make_shared<PathTween>(std::move(setter), std::move(points), duration, type, constantSpeed));
  }

  /// Calls `fn` after `seconds` (scaled time unless `unscaled`).
  static TweenPtr DelayedCall(float seconds, std::function<void()> fn, bool unscaled = false);

 private:
  template <typename P>
  static P Run(P tween) {
    TweenManager::Instance().Add(tween);
    return tween;
  }
};

}  // namespace umb
