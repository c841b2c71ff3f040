#pragma once
#include "platform/engine/component.h"
#include "platform/engine/math_types.h"

namespace umb {

/// The settings every level carries: limits, gravity timer, camera and which sides kill.
class LevelSetting : public Component {
 public:
  BoundsBox levelBounds{{0, 0, 0}, {5, 5, 0}};
  bool gravityChanger = false;
  float gravityChangeTime = 2;
  float cameraSmoothTime = 0.15f;
  float cameraSize = 2.5f;
  Vec3 cameraOffset;
  bool killOnOutOfLeft = false;
  bool killOnOutOfRight = false;
  bool killOnOutOfTop = false;
  bool killOnOutOfBottom = false;
  Vec3 attemptOffsets;
  bool disableCulling = false;
};

}  // namespace umb
