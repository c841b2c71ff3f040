#pragma once
#include "platform/engine/component.h"
#include "platform/engine/math_types.h"

namespace umb {

/// Widens a line material with distance to an object.
class DistanceScaling : public Component {
 public:
  Ref<GameObject> renderObject;
  float minDistance = 0, maxDistance = 1, scalingAmount = 0;
  /// The "_LineSize" value, mirrored into the render object's renderer.
  float lineSize = 1;
  float initialSize = 1, normalizedDistance = 0, scaledAmount = 0, scaledSize = 0, dist = 0;
  void Start() override;
  void Update() override;
};

}  // namespace umb
