/*
 * Makes a touched checkpoint the current one. The three trigger events lead to
 * DoActionTriggerPlayer, which filters by tag and running direction and then calls Take. Take
 * informs the map, the checkpoint records and the locks, and sets added so that later contacts do
 * nothing. The direction fields must be set before contact, since both the filter and the record
 * use them.
 */
#include "play/check_point.h"

#include <cmath>

#include "platform/engine/game_object.h"
#include "platform/engine/world.h"
#include "platform/log/debug.h"
#include "platform/physics/collider2d.h"
#include "play/checkpoint_manager.h"
#include "play/level_object_hooks.h"
#include "play/map_loader.h"
#include "play/player_controller.h"

namespace umb {

void CheckPoint::OnTriggerEnter2D(Collider2D* other) { DoActionTriggerPlayer(other->gameObject()); }
void CheckPoint::OnTriggerStay2D(Collider2D* other) { DoActionTriggerPlayer(other->gameObject()); }
void CheckPoint::OnTriggerExit2D(Collider2D* other) { DoActionTriggerPlayer(other->gameObject()); }

bool CheckPoint::CanAddCheckpoint(GameObject* obj) {
  auto* player = obj ? obj->GetComponent<PlayerController>() : nullptr;
  return player && player->isMoveRight == movingRight;
}

void CheckPoint::DoActionTriggerPlayer(GameObject* obj) {
  if (added || !obj || !obj->CompareTag("Player")) return;
  OnTriggerPlayer(obj);
  // A player running the wrong way leaves added unset, so a later stay or exit event can still
  // take the checkpoint after a turn.
  if (!CanAddCheckpoint(obj)) return;
  Take();
}

void CheckPoint::Take() {
  if (MapLoader* map = MapLoader::instance; NotDestroyed(map)) map->checkPoint = gameObject();
  CheckpointManager::GetInstance().AddCheckPointObject(this);
  if (IsDisableWhenHit())
    if (auto* c = GetComponent<Collider2D>()) c->setEnabled(false);
  for (ICheckpointLock* lock : FindObjectsOfType<ICheckpointLock>()) lock->OnCheckpointTaken();
  added = true;
}

void CheckPoint::DirectionFromTurn() {
  // The facing (1, -1) turned by the object: x tells the running direction, y the side gravity pulls to.
  float a = -transform()->eulerAngles().z * kDeg2Rad;
  // At 0 degrees this gives (1, -1): right, gravity 1. At 180 degrees it gives (-1, 1): left,
  // gravity -1.
  float x = std::cos(a) - std::sin(a) * -1.0f;
  float y = std::sin(a) + std::cos(a) * -1.0f;
  Vec3 s = transform()->lossyScale();
  if (s.x < 0) x = -x;
  if (s.y < 0) y = -y;
  // Rounding noise of a turned vector must not flip a direction that lies on an axis.
  if (std::fabs(x) < 1e-4f) x = 0;
  if (std::fabs(y) < 1e-4f) y = 0;
  movingRight = x >= 0;
  gravityScale = y <= 0 ? 1.0f : -1.0f;
}

void CheckPoint::UpdateDirection() {
  float angle = std::fmod(transform()->eulerAngles().z, 360.0f);
  if (angle < 0) angle += 360.0f;
  // Rounds to the nearest quarter turn: 100 degrees gives floor(1.61) = 1, so right with gravity
  // -1.
  int q = static_cast<int>(std::floor(angle / 90.0f + 0.5f));
  Debug::Log("rotation: " + std::to_string(q));
  switch (q) {
    case 0: movingRight = true; gravityScale = 1; break;
    case 1: movingRight = true; gravityScale = -1; break;
    case 2: movingRight = false; gravityScale = 1; break;
    case 3: movingRight = false; gravityScale = -1; break;
    default: break;
  }
}

}  // namespace umb
