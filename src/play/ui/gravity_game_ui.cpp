/*
 * Gives its indicator the ring and arrow before attaching the timer, then activates the whole
 * object only for a non-null one.
 */
#include "play/ui/gravity_game_ui.h"

#include "platform/engine/game_object.h"

namespace umb {

void GravityGameUi::SetGravityChanger(IGravityTimer* changer, PlayerController* player) {
  _indicator.progress = gravityTimeProgress;
  _indicator.arrow = gravityDirectionArrow;
  _indicator.Attach(changer, player);
  gravityChangeEnabled = changer != nullptr;
  gameObject()->SetActive(gravityChangeEnabled);
}

}  // namespace umb
