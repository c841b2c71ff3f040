#include "play/objects/gravity_changer.h"

#include "platform/engine/game_object.h"
#include "platform/engine/time.h"
#include "play/player_controller.h"

namespace umb {

void GravityChanger::SetPlayer(PlayerController* player) { _player = player; }

float GravityChanger::GetCurrentGravityScale() const {
  // The gravity the player has or comes back with: held at 0 it would read as neither up nor down.
  return IsAlive(_player) ? _player->effectiveGravityScale() : 1.0f;
}

void GravityChanger::Start() { currentTime = changeTime; }

void GravityChanger::Update() {
  currentTime -= Time::deltaTime();
  if (currentTime < 0) {
    currentTime += changeTime;
    if (IsAlive(_player)) _player->gravityChanged();
    _changeEvent.Invoke(GetCurrentGravityScale());
  }
  Report();
}

void GravityChanger::Report() {
  if (IsAlive(_player) && _onGravityCallback && changeTime > 0)
    _onGravityCallback(currentTime / changeTime, _player->effectiveGravityScale());
}

void GravityChanger::DoReset() {
  currentTime = changeTime;
  if (IsAlive(_player)) _player->gravityReset();
  Report();
  _changeEvent.Invoke(GetCurrentGravityScale());
}

}  // namespace umb
