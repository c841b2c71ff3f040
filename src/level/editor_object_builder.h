#pragma once
#include <functional>
#include <string>

#include "level/object_builder.h"

namespace umb {

/// Builder of the editor: trigger areas, path lines and connectors from the editor's templates, touch parts on
/// every object, and movers that stay switched off until a preview runs. The touch components belong to the
/// editor, which installs them through the two hooks; without them objects cannot be picked (logged once).
class EditorObjectBuilder : public ObjectBuilder {
 public:
  struct Templates {
    std::string trigger = "Editor/MoveTrigger";
    std::string pathLine = "Editor/PathLine";
    std::string connector = "Editor/Connector";
  };
  /// Makes sure `obj` has enabled touch parts (a drag part for decorations and the light) bound to `data`.
  using ObjectTouchInstaller = std::function<void(GameObject* obj, LevelObjectData* data, bool draggable)>;
  using TriggerTouchInstaller = std::function<void(GameObject* trigger)>;

  EditorObjectBuilder() = default;
  explicit EditorObjectBuilder(Templates templates) : _templates(std::move(templates)) {}

  void SetTouchInstallers(ObjectTouchInstaller objectTouch, TriggerTouchInstaller triggerTouch);

  GameObject* CreateMoveTrigger(Transform* parent) override;
  GameObject* CreateMoveLine(Transform* parent) override;
  GameObject* CreateConnector(Transform* parent) override;
  void ProcessTouch(GameObject* trigger) override;
  void ProcessTouch(GameObject* obj, LevelObjectData* data) override;
  LevelMover* AddMoveActionComp(GameObject* obj) override;
  bool IsEditor() const override { return true; }

 private:
  void WarnMissing();
  Templates _templates;
  ObjectTouchInstaller _objectTouch;
  TriggerTouchInstaller _triggerTouch;
  bool _warned = false;
};

}  // namespace umb
