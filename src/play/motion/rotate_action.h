#pragma once
#include "platform/engine/component.h"
#include "platform/engine/math_types.h"

namespace umb {

/// Spins its object about the view axis every frame.
class RotateAction : public Component {
 public:
  float rotateSpeed = 100;  // degrees per second

  void Start() override;
  /// Switched on again (self rotation in the editor), it spins on from where the object now stands.
  void OnEnable() override;
  void Update() override;

 private:
  Vec3 _eulerAngles;
};

}  // namespace umb
