/*
 * Warns the player when the trigger touches a collider on a wall layer, passing the body's current
 * velocity, or zero when there is no body.
 */
#include "play/wall_hit_detection.h"

#include "platform/engine/game_object.h"
#include "platform/physics/collider2d.h"
#include "platform/physics/rigidbody2d.h"
#include "play/player_controller.h"

namespace umb {

void WallHitDetection::OnTriggerEnter2D(Collider2D* other) {
  if (!_player || !other) return;
  if (!(_wallLayer & LayerBit(other->gameObject()->layer()))) return;
  Vec2 v = _player->physicsBody ? _player->physicsBody->velocity() : Vec2{};
  _player->TriggerPrepareCollision(v);
}

}  // namespace umb
