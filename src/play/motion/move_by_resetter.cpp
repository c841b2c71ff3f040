/*
 * Records the object's position and waypoint mover on Start, and restores both on DoReset along
 * with the sprite and collider.
 */
#include "play/motion/move_by_resetter.h"

#include "platform/engine/game_object.h"
#include "platform/physics/collider2d.h"
#include "platform/render/sprite_renderer.h"
#include "play/motion/move_by_action.h"

namespace umb {

void MoveByResetter::Start() {
  moveByAct = GetComponent<MoveByAction>();
  startPosition = transform()->position();
}

void MoveByResetter::DoReset() {
  if (auto* r = GetComponent<SpriteRenderer>()) r->setEnabled(true);
  if (auto* c = GetComponent<Collider2D>()) c->setEnabled(true);
  if (IsAlive(moveByAct)) moveByAct->reset();
  // Written after the mover's own reset, which may place the object on point 0, so the recorded
  // position wins.
  transform()->setPosition(startPosition);
}

}  // namespace umb
