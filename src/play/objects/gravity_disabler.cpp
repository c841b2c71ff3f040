/*
 * Enables the GravityChanger if one is found, then destroys this component alone, not the object
 * that carries it.
 */
#include "play/objects/gravity_disabler.h"

#include "platform/engine/game_object.h"
#include "platform/engine/world.h"
#include "play/objects/gravity_changer.h"

namespace umb {

void GravityDisabler::reEnableAction() {
  if (auto* timer = FindObjectOfType<GravityChanger>(true)) timer->setEnabled(true);
  Destroy(this);
}

}  // namespace umb
