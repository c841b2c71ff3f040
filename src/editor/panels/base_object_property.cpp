/*
 * Binds a property panel to a scene object and releases it again. SetTarget releases the old
 * target before Initialization of the concrete panel decides whether the new one applies. For
 * level objects that step looks up the record that edits are written to.
 */
#include "editor/panels/base_object_property.h"

#include "editor/core/editor_manager.h"
#include "editor/touch/touch_object.h"
#include "platform/engine/game_object.h"

namespace umb {

void BaseObjectProperty::SetTarget(GameObject* target) {
  _initialized = false;
  if (_target) ProcessLastTarget(_target);
  _target = target;
  Initialization();
}

void BaseObjectProperty::Reset() {
  if (_target) ProcessLastTarget(_target);
  _initialized = false;
  _target = nullptr;
}

void BaseObjectProperty::SetShown(bool shown) {
  if (gameObject()->activeSelf() != shown) gameObject()->SetActive(shown);
}

void BaseObjectProperty::Changed() {
  if (EditorManager* m = EditorManager::Instance()) m->MarkChanged();
}

void LevelObjectBaseProperty::Initialization() {
  _objectData = nullptr;
  if (!IsAlive(_target)) {
    SetShown(false);
    return;
  }
  if (auto* t = _target->GetComponent<TouchDataObject>()) _objectData = t->Data;
  _initialized = _objectData != nullptr;
}

void LevelObjectBaseProperty::Reset() {
  // The preview is stopped while the record is still held, since it is the key for finding it.
  if (_objectData)
    if (EditorManager* m = EditorManager::Instance()) m->StopMoveSimulation(_objectData);
  BaseObjectProperty::Reset();
  _objectData = nullptr;
}

}  // namespace umb
