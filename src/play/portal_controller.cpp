#include "play/portal_controller.h"

#include "platform/engine/game_object.h"
#include "platform/engine/world.h"
#include "platform/physics/collider2d.h"
#include "play/player_controller.h"

namespace umb {

void PortalController::OnTriggerEnter2D(Collider2D* other) {
  if (!other->gameObject()->CompareTag("Player")) return;
  // An unpaired teleport leads nowhere: without a partner it would throw the player to the world origin.
  if (!paired) return;
  PlayerController* player = PlayerController::instance;
  if (player && IsAlive(player)) player->HitPortalToPosition(transform()->position(), destination);
}

}  // namespace umb
