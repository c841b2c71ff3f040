/*
 * Spins a level object by switching a RotateAction on it, added at first need and afterwards only
 * enabled or disabled. Stopping restores the stored angle.
 */
#include "play/motion/auto_rotate_data_action.h"

#include "platform/engine/game_object.h"
#include "play/motion/rotate_action.h"

namespace umb {

void AutoRotateDataAction::SetRotation(int degrees) {
  _rotation = degrees;
  if (!IsAlive(_object)) return;
  Vec3 e = _object->transform()->localEulerAngles();
  _object->transform()->setLocalEulerAngles({e.x, e.y, static_cast<float>(degrees)});
}

void AutoRotateDataAction::InnerUpdate() {
  if (!_initialized || !IsAlive(_object)) return;
  auto* spin = _object->GetComponent<RotateAction>();
  if (_enabled) {
    if (!spin) spin = _object->AddComponent<RotateAction>();
    spin->setEnabled(true);
  } else if (spin) {
    spin->setEnabled(false);
    SetRotation(_rotation);
  }
}

void AutoRotateLink::SetAutoRotation(bool on, int baseRotationDegrees) {
  _action.Initialize(gameObject());
  // A spinning object keeps its angle unless its placed rotation changed.
  if (!_action.Enabled() || _action.Rotation() != baseRotationDegrees) _action.SetRotation(baseRotationDegrees);
  _action.SetEnabled(on);
}

}  // namespace umb
