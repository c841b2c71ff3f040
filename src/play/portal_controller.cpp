#include "play/portal_controller.h"

#include "platform/engine/game_object.h"
#include "platform/engine/world.h"
#include "platform/physics/collider2d.h"
#include "play/player_controller.h"

namespace umb {

void PortalController::SetTeleportDestination(Transform* to) {
  if (!to) {
    destination = {};
    paired = false;
    return;
  }
  SetDestination(to->position());
}

void PortalController::OnTriggerEnter2D(Collider2D* other) {
  if (!other->gameObject()->CompareTag("Player")) return;
  // An unpaired teleport leads nowhere: without a partner it would throw the player to the world origin.
  if (!paired) return;
  PlayerController* player = PlayerController::instance;
  if (!NotDestroyed(player)) return;
  // The character comes out of a teleport inside the partner's area: that is an arrival, not an entry, or
  // the two would throw it back and forth for ever.
  Vec3 here = transform()->position();
  if ((player->portalDestination - here).Length() < 1e-3f && (player->transform()->position() - here).Length() < 0.2f)
    return;
  player->HitPortalToPosition(here, destination);
}

}  // namespace umb
