/*
 * Makes its collider a trigger at Start and, when the player touches it, asks the LevelManager for
 * a respawn, passing on the index of this object.
 */
#include "play/objects/enemy_controller.h"

#include "platform/engine/game_object.h"
#include "platform/physics/collider2d.h"
#include "play/level_manager.h"
#include "play/motion/contact_tags.h"

namespace umb {

void EnemyController::Start() {
  if (auto* c = GetComponent<Collider2D>()) c->setIsTrigger(true);
}

void EnemyController::OnTriggerEnter2D(Collider2D* other) {
  if (!IsPlayerContact(other)) return;
  if (LevelManager* lm = LevelManager::instance; NotDestroyed(lm)) lm->RespawnPlayer(_index);
}

}  // namespace umb
