/*
 * Switches the waypoint mover off on Start and on again in reEnableAction, after which this
 * component destroys itself.
 */
#include "play/motion/move_disabler.h"

#include "platform/engine/game_object.h"
#include "play/motion/move_by_action.h"

namespace umb {

void MoveDisabler::Start() {
  moveAction = GetComponent<MoveByAction>();
  if (moveAction) moveAction->setEnabled(false);
}

void MoveDisabler::reEnableAction() {
  // Covers a call that comes before Start has looked the mover up.
  if (!moveAction) moveAction = GetComponent<MoveByAction>();
  if (IsAlive(moveAction)) moveAction->setEnabled(true);
  Destroy(this);
}

}  // namespace umb
