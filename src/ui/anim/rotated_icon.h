#pragma once
#include "platform/engine/component.h"
#include "platform/engine/math_types.h"

namespace umb {

/// Spins its element about z at a steady speed in real time (keeps turning while the game is paused).
class RotatedIcon : public Component {
 public:
  float rotateSpeed = 100;  ///< degrees per second; positive turns counter-clockwise

  void Start() override;
  void Update() override;

 private:
  Transform* _selfTransform = nullptr;
  Vec3 _eulerAngles;
};

}  // namespace umb
