/*
 * Supplies the editor's versions of the builder steps: template instances for triggers, lines and
 * connectors, and touch parts added through two installed callbacks. The callbacks have to be set
 * before objects are processed; a call without its callback just logs, and both kinds share a
 * single warning.
 */
#include "level/editor_object_builder.h"

#include "level/level_object_data.h"
#include "platform/engine/game_object.h"
#include "platform/engine/scenes.h"
#include "platform/log/debug.h"

namespace umb {

void EditorObjectBuilder::SetTouchInstallers(ObjectTouchInstaller objectTouch, TriggerTouchInstaller triggerTouch) {
  _objectTouch = std::move(objectTouch);
  _triggerTouch = std::move(triggerTouch);
}

GameObject* EditorObjectBuilder::CreateMoveTrigger(Transform* parent) {
  return umb::Templates::Instantiate(_templates.trigger, parent);
}
GameObject* EditorObjectBuilder::CreateMoveLine(Transform* parent) {
  return umb::Templates::Instantiate(_templates.pathLine, parent);
}
GameObject* EditorObjectBuilder::CreateConnector(Transform* parent) {
  return umb::Templates::Instantiate(_templates.connector, parent);
}

void EditorObjectBuilder::WarnMissing() {
  if (_warned) return;
  _warned = true;
  Debug::Log("EditorObjectBuilder: no touch installers set; placed objects cannot be picked");
}

void EditorObjectBuilder::ProcessTouch(GameObject* trigger) {
  // Tested before the installer, so a destroyed object does not use up the one warning.
  if (!NotDestroyed(trigger)) return;
  if (!_triggerTouch) return WarnMissing();
  _triggerTouch(trigger);
}

void EditorObjectBuilder::ProcessTouch(GameObject* obj, LevelObjectData* data) {
  if (!NotDestroyed(obj) || !data) return;
  if (!_objectTouch) return WarnMissing();
  ObjectType t = data->Config.Type;
  // The last argument is the draggable flag, true for these two types alone.
  _objectTouch(obj, data, t == ObjectType::Light || t == ObjectType::SubBackground);
}

LevelMover* EditorObjectBuilder::AddMoveActionComp(GameObject* obj) {
  LevelMover* mover = ObjectBuilder::AddMoveActionComp(obj);
  // A null from the base builder is passed on as it is.
  if (mover) mover->SetMoverEnabled(false);
  return mover;
}

}  // namespace umb
