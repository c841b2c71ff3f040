/*
 * Passes a player's collision on to the MoveObjectAction on the same object; without that
 * component the contact has no effect.
 */
#include "play/motion/move_object_activator.h"

#include "platform/engine/game_object.h"
#include "play/motion/contact_tags.h"
#include "play/motion/move_object_action.h"

namespace umb {

void MoveObjectActivator::OnCollisionEnter2D(const Collision2D& c) {
  if (!IsPlayerContact(c.collider)) return;
  if (auto* mover = GetComponent<MoveObjectAction>()) mover->Activate();
}

}  // namespace umb
