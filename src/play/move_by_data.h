#pragma once
#include "platform/engine/math_types.h"

namespace umb {

/// Checkpoint snapshot of a template waypoint mover.
struct MoveByData {
  Vec3 position;
  Vec3 rotation;
  float delayTime = 0;
  int currentIndex = -1;
};

}  // namespace umb
