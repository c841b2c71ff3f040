#pragma once
#include "platform/engine/component.h"
#include "platform/engine/math_types.h"

namespace umb {

/// A jumper: touching it launches the player along the jumper's own up direction.
class JumpAction : public Component {
 public:
  float jumpHeight = 5;
  bool isJumpDown = false;

  /// Unit launch direction for the turn and scale; sideways launches count double.
  static Vec2 LaunchDirection(float degrees, Vec2 scale);
  Vec2 Direction() const;

  void Start() override;
  void OnTriggerEnter2D(Collider2D* other) override;
};

}  // namespace umb
