#include "play/player_controller2.h"

#include "platform/engine/game_object.h"
#include "platform/physics/rigidbody2d.h"
#include "play/play_tuning.h"

namespace umb {

namespace {
bool IsWall(const GameObject* o) {
  return o && (o->layer() == PlayLayers::Wall || o->layer() == PlayLayers::WallObject);
}
}  // namespace

Vec2 PlayerController2::GetLastVelocity() {
  if (_pressedAgainst) return _lastVelocity;
  return physicsBody ? physicsBody->velocity() : Vec2{};
}

void PlayerController2::turnBack() {
  PlayerController::turnBack();
  _pressedAgainst = nullptr;
}

void PlayerController2::FixedUpdate() {
  PlayerController::FixedUpdate();
  // Runs before the physics step: this is the velocity the step moves the body with.
  if (physicsBody) _stepVelocity = physicsBody->velocity();
}

void PlayerController2::OnCollisionEnter2D(const Collision2D& collision) {
  PlayerController::OnCollisionEnter2D(collision);
  if (!IsWall(collision.gameObject) || !collision.otherCollider) return;
  // The normal points from the character to the wall; a wall ahead meets it side on.
  float ahead = collision.normal.x * (isMoveRight ? 1.0f : -1.0f);
  if (ahead < 0.7f) return;
  _pressedAgainst = collision.collider;
  _lastVelocity = _stepVelocity;
}

void PlayerController2::OnCollisionExit2D(const Collision2D& collision) {
  PlayerController::OnCollisionExit2D(collision);
  if (collision.collider == _pressedAgainst) _pressedAgainst = nullptr;
}

}  // namespace umb
