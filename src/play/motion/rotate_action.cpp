/*
 * Adds to its own copy of the angles and writes that over the transform every frame, so a turn
 * made elsewhere lasts only if Start or OnEnable reads it afterwards.
 */
#include "play/motion/rotate_action.h"

#include "platform/engine/game_object.h"
#include "platform/engine/time.h"
#include "play/motion/moving_body.h"

namespace umb {

void RotateAction::Start() {
  EnsureMovingBody(gameObject());
  _eulerAngles = transform()->localEulerAngles();
}

void RotateAction::OnEnable() { _eulerAngles = transform()->localEulerAngles(); }

void RotateAction::Update() {
  _eulerAngles.z += rotateSpeed * Time::deltaTime();
  transform()->setLocalEulerAngles(_eulerAngles);
}

}  // namespace umb
