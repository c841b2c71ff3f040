/*
 * Flips gravity on the player's touch, then slides the button away a little each frame.
 * _shouldHide blocks a second press and drives Update until DoReset clears it.
 */
#include "play/objects/gravity_button_controller.h"

#include <cmath>

#include "platform/engine/game_object.h"
#include "platform/engine/time.h"
#include "play/checkpoint_manager.h"
#include "play/motion/contact_tags.h"
#include "play/player_controller.h"

namespace umb {

HideDirection GravityButtonController::DirectionFor(float degrees, float scaleY) {
  // Adding 45 centres each quarter on a right angle: 0 becomes 45, sector 0, Down; 90 becomes 135,
  // sector 1, Right. A mirrored button at 0 becomes 225, sector 2, Up.
  float angle = degrees + 45;
  if (scaleY < 0) angle += 180;
  while (angle < 0) angle += 360;
  int sector = static_cast<int>(std::floor(std::fmod(angle, 360.0f) / 90.0f));
  switch (sector) {
    case 0: return HideDirection::Down;
    case 1: return HideDirection::Right;
    case 2: return HideDirection::Up;
    default: return HideDirection::Left;
  }
}

void GravityButtonController::Start() {
  _hideSpeed = 0.5f;
  hideDirection = DirectionFor(transform()->eulerAngles().z, transform()->localScale().y);
}

Vec3 GravityButtonController::Offset() const {
  const float d = moveDistance;
  switch (hideDirection) {
    case HideDirection::Left: return {-d, 0, 0};
    case HideDirection::Right: return {d, 0, 0};
    case HideDirection::Up: return {0, d, 0};
    case HideDirection::Down: return {0, -d, 0};
  }
  return {};
}

void GravityButtonController::OnTriggerEnter2D(Collider2D* other) {
  if (_shouldHide || !IsPlayerContact(other)) return;
  // _isDone is still false during this call, so a checkpoint notice sent from inside it does not
  // lock this button.
  CheckpointManager::GetInstance().AddCheckpoint(false);
  if (PlayerController* p = PlayerController::instance; NotDestroyed(p)) p->gravityChanged();
  _isDone = true;
  _shouldHide = true;
  _posToHide = transform()->position() + Offset();
}

void GravityButtonController::Update() {
  if (!_shouldHide) return;
  transform()->setPosition(MoveTowards(transform()->position(), _posToHide, _hideSpeed * Time::deltaTime()));
}

void GravityButtonController::DoReset() {
  // The start place is not stored but worked back from the target, which also holds in mid-slide.
  // Direction and distance must therefore stay unchanged after the press.
  if (_shouldHide) transform()->setPosition(_posToHide - Offset());
  _shouldHide = false;
}

void GravityButtonController::OnCheckpointTaken() {
  if (_isDone) LockReset();
}

}  // namespace umb
