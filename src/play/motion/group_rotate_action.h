#pragma once
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/math_types.h"

namespace umb {

class Transform;

/// Turns every descendant of its object to one growing angle (the object itself keeps its rotation).
class GroupRotateAction : public Component {
 public:
  float rotateSpeed = 90;  // degrees per second

  void Start() override;
  void Update() override;
  float zAngle() const { return _zAngle; }

 private:
  std::vector<Ref<Transform>> childrenTransforms;
  std::vector<Vec3> childrenEulerAngles;
  int nChildren = 0;
  float _zAngle = 0;
};

}  // namespace umb
