/*
 * Chooses the end angle so that Fast mode turns the short way.
 */
#include "platform/tween/rotate_tween.h"

#include <cmath>

namespace umb {

float RotateTween::ShortestTarget(float start, float end) {
  // From 350 to 10, -340 becomes 20, giving target 370.
  float d = std::fmod(end - start, 360.0f);
  if (d > 180) d -= 360;
  if (d <= -180) d += 360;
  return start + d;
}

void RotateTween::Startup() {
  ValueTween<float>::Startup();
  if (_mode == RotateMode::Fast) SetEnds(startValue(), ShortestTarget(startValue(), endValue()));
}

}  // namespace umb
