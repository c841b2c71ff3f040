#pragma once
#include "platform/tween/value_tween.h"

namespace umb {

/// Fast: the shortest way round to the target angle; Beyond360: the plain numeric way (720 turns twice).
enum class RotateMode { Fast, Beyond360 };

/// An angle (degrees about the view axis) tween.
class RotateTween : public ValueTween<float> {
 public:
  RotateTween(Getter getter, Setter setter, float endDegrees, float duration, RotateMode mode)
      : ValueTween<float>(std::move(getter), std::move(setter), endDegrees, duration), _mode(mode) {}
  RotateTween(Setter setter, float startDegrees, float endDegrees, float duration, RotateMode mode)
      : ValueTween<float>(std::move(setter), startDegrees, endDegrees, duration), _mode(mode) {}

  /// The end angle reached from `start` the shortest way (difference in (-180, 180]).
  static float ShortestTarget(float start, float end);

 protected:
  void Startup() override;

 private:
  RotateMode _mode;
};

}  // namespace umb
