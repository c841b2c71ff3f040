#pragma once
#include "play/player_controller.h"

namespace umb {

/// The variant with a wall-hit trigger: the bounce uses the velocity of the approach, recorded by the
/// trigger before the physics step stopped the body.
class PlayerController2 : public PlayerController {
 public:
  Vec2 _lastVelocity;
  Vec2 GetLastVelocity() override { return _lastVelocity; }
  void TriggerPrepareCollision(Vec2 velocity) override { _lastVelocity = velocity; }
};

}  // namespace umb
