/*
 * Shows the direction of gravity by switching two glow objects. SetGravity subscribes to the
 * timer's change event, and each event goes to OnGravityChanged.
 */
#include "play/objects/gravity_changer_object.h"

#include "platform/engine/game_object.h"
#include "platform/render/sprite_renderer.h"
#include "play/objects/gravity_changer.h"
#include "play/player_controller.h"

namespace umb {

void GravityChangerObject::SetGravity(GravityChanger* changer, PlayerController* player) {
  // The old listener goes first, or a second call would leave two. It captures a raw this, so
  // OnDisable removes it too.
  if (IsAlive(_gravity) && _listener) _gravity->OnChangeEvent().RemoveListener(_listener);
  _gravity = changer;
  _listener = changer ? changer->OnChangeEvent().AddListener([this](float v) { OnGravityChanged(v); }) : 0;
  OnGravityChanged(NotDestroyed(player) ? player->getGravityScale() : 1.0f);
}

void GravityChangerObject::SetGravity(IGravityTimer* timer, PlayerController* player) {
  SetGravity(dynamic_cast<GravityChanger*>(timer), player);
}

// A value of exactly 0 turns both glows off.
void GravityChangerObject::OnGravityChanged(float value) {
  if (IsAlive(_glowBlue)) _glowBlue->gameObject()->SetActive(value > 0);
  if (IsAlive(_glowRed)) _glowRed->gameObject()->SetActive(value < 0);
}

void GravityChangerObject::OnDisable() {
  if (IsAlive(_gravity) && _listener) _gravity->OnChangeEvent().RemoveListener(_listener);
  _listener = 0;
}

}  // namespace umb
