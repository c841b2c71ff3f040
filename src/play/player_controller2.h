#pragma once
#include "play/player_controller.h"

namespace umb {

class Collider2D;

/// The variant with a wall-hit trigger: the bounce uses the speed the character hit the wall with, not the
/// speed left after the physics step stopped the body. The trigger reaches ahead of the body, so what it sees
/// when a wall enters it is stale by the time the body arrives; the speed is taken at the moment of contact
/// instead: the velocity the body carried into the step in which it met the wall, or, when the wall probe turns
/// the character before the body touches, its velocity then.
class PlayerController2 : public PlayerController {
 public:
  /// The approach velocity at the last wall contact; the trigger's early record is overwritten at the contact.
  Vec2 _lastVelocity;
  Vec2 GetLastVelocity() override;
  void TriggerPrepareCollision(Vec2 velocity) override { _lastVelocity = velocity; }
  void turnBack() override;

  void FixedUpdate() override;
  void OnCollisionEnter2D(const Collision2D& collision) override;
  void OnCollisionExit2D(const Collision2D& collision) override;

 private:
  /// The velocity the body carried into the current physics step.
  Vec2 _stepVelocity;
  /// The wall the body is pressed against, ahead in its running direction (its speed is gone), or null.
  Collider2D* _pressedAgainst = nullptr;
};

}  // namespace umb
