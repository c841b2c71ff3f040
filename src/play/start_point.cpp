#include "play/start_point.h"

#include <cmath>

#include "platform/engine/game_object.h"

namespace umb {

void StartPoint::UpdateDirection() {
  float a = -transform()->eulerAngles().z * kDeg2Rad;
  float x = std::cos(a) * 1.0f - std::sin(a) * -1.0f;
  float y = std::sin(a) * 1.0f + std::cos(a) * -1.0f;
  Vec3 s = transform()->lossyScale();
  if (s.x < 0) x = -x;
  if (s.y < 0) y = -y;
  // Rounding noise of a turned vector must not flip a direction that lies on an axis.
  if (std::fabs(x) < 1e-4f) x = 0;
  if (std::fabs(y) < 1e-4f) y = 0;
  movingRight = x >= 0;
  gravityScale = y <= 0 ? 1.0f : -1.0f;
}

}  // namespace umb
