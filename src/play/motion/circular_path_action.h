#pragma once
#include "platform/engine/component.h"
#include "platform/engine/math_types.h"

namespace umb {

class Transform;

/// Orbits its object about a centre object; negative speeds turn clockwise.
class CircularPathAction : public Component {
 public:
  Ref<Transform> center;
  float degreesPerSecond = -65;

  void Start() override;
  void Update() override;

 private:
  Vec3 v;
};

}  // namespace umb
