/*
 * Runs a door's opening from the request to the end of its slide. Awake and InitMoveComp prepare a
 * mover with a two-point path; Open starts at once or waits for the player to land. OnOpenStarted
 * then pauses the player, turns the camera to the door and starts a timed routine, which ends in
 * OnOpenEnded and hands control and camera back.
 */
#include "play/objects/door.h"

#include <cmath>

#include "platform/engine/game_object.h"
#include "platform/engine/world.h"
#include "play/map_loader.h"
#include "play/motion/key_door_anim.h"
#include "play/motion/move_object_action.h"
#include "play/play_sound.h"
#include "play/player_controller.h"
#include "play/shake_actor.h"
#include "play/smooth_follow_camera2d.h"

namespace umb {

// Length 2 gives (0, 2, 0) at 0 degrees and about (2, 0, 0) at 90.
Vec3 Door::OpenOffset(float length, float degrees) {
  float a = degrees * 0.017453292f;
  return {length * std::sin(a), length * std::cos(a), 0};
}

void Door::Awake() {
  // Marked before the level collects its movers, so that a door opening never pauses its own slide.
  _moveComp = GetComponent<MoveObjectAction>();
  if (!_moveComp) _moveComp = gameObject()->AddComponent<MoveObjectAction>();
  _moveComp->SetDoorMover(true);
}

void Door::Start() { InitMoveComp(); }

void Door::InitMoveComp() {
  if (!IsAlive(_moveComp)) {
    _moveComp = GetComponent<MoveObjectAction>();
    if (!_moveComp) _moveComp = gameObject()->AddComponent<MoveObjectAction>();
    _moveComp->SetDoorMover(true);
  }
  float length = openDistance.Length();
  // A time of zero or less must not be divided by, so the length itself becomes the speed. A
  // length of 3 over 1.5 seconds gives 2 units per second.
  float speed = openTime > 0 ? length / openTime : length;
  _moveComp->PathElements = {MoveElement({0, 0, 0}, 0, speed),
                             MoveElement(OpenOffset(length, transform()->eulerAngles().z), 0, speed)};
  _moveComp->CycleOption = MoveObjectAction::CycleOptions::OnlyOnce;
  _moveComp->moveTrigger = MoveTrigger::Manual;
  _moveComp->resetWhenPlayerRespawn = true;
  // The door was placed after it was made: its place now is where the slide starts.
  _moveComp->ResetUpdateStartPosition();
  _moveComp->DoInitialize();
}

void Door::Open() {
  if (_isOpened) return;
  _isOpened = true;
  _player = NotDestroyed(PlayerController::instance) ? PlayerController::instance : nullptr;
  _ended = false;
  if (!_player || _player->IsInGround()) {
    OnOpenStarted();
  } else {
    // The landing may come after the door is destroyed, so the callback holds a Ref and checks it
    // instead of using a raw this.
    Ref<Door> self = this;
    _player->OnHitGround([self] {
      if (Door* door = self.Get()) door->OnOpenStarted();
    });
  }
}

void Door::OnOpenStarted() {
  // A reset while the player is still in the air clears _isOpened, and the waiting landing
  // callback then does nothing.
  if (_ended || !_isOpened) return;
  if (IsAlive(_moveComp)) _moveComp->Activate();
  if (IsAlive(_player)) {
    _player->PlayerDisable();
    _player->DoPause();
  }
  if (auto* cam = FindObjectOfType<SmoothFollowCamera2D>()) cam->ForcusToDoor(gameObject());
  PlaySound(SoundType::OPEN_DOOR);
  ShakeActor::DoDoorShake();
  // Control comes back a tenth of a second before openTime is over: 1.5 gives 1.4 seconds.
  StartCoroutine(EndAfter(openTime - 0.1f));
  if (IsAlive(glowEffect)) glowEffect->Play();
  MapLoader::OnDoorOpenStarted();
}

Routine Door::EndAfter(float seconds) {
  co_await WaitForSeconds{seconds};
  OnOpenEnded();
}

void Door::OnOpenEnded() {
  _ended = true;
  if (IsAlive(_player)) {
    _player->PlayerEnable();
    _player->DoResume();
    if (auto* cam = FindObjectOfType<SmoothFollowCamera2D>()) cam->SetPlayer(_player->gameObject());
  }
  if (IsAlive(glowEffect)) glowEffect->Reserve();
  MapLoader::OnDoorOpenEnded();
}

void Door::DoReset() {
  _isOpened = false;
  if (IsAlive(glowEffect)) glowEffect->Reset();
}

void Door::LockReset() {
  BaseResetObject::LockReset();
  if (IsAlive(_moveComp)) _moveComp->resetWhenPlayerRespawn = false;
}

}  // namespace umb
