/*
 * Passes the portal's position to the current player controller when an object tagged Player
 * enters the trigger; other objects are ignored.
 */
#include "play/goal.h"

#include "platform/engine/game_object.h"
#include "platform/engine/world.h"
#include "platform/physics/collider2d.h"
#include "play/player_controller.h"

namespace umb {

void Goal::OnTriggerEnter2D(Collider2D* other) {
  if (!other->gameObject()->CompareTag("Player")) return;
  PlayerController* player = PlayerController::instance;
  if (NotDestroyed(player)) player->hitGoal(transform()->position());
}

}  // namespace umb
