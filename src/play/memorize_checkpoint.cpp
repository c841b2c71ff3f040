/*
 * Copies the touching player's current running direction into the checkpoint; objects without a
 * PlayerController change nothing.
 */
#include "play/memorize_checkpoint.h"

#include "platform/engine/game_object.h"
#include "play/player_controller.h"

namespace umb {

void MemorizeCheckpoint::OnTriggerPlayer(GameObject* obj) {
  if (auto* player = obj->GetComponent<PlayerController>()) movingRight = player->isMoveRight;
}

}  // namespace umb
