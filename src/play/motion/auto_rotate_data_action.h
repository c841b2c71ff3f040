#pragma once
#include "level/level_object_links.h"
#include "platform/engine/component.h"
#include "play/motion/data_action.h"

namespace umb {

/// Self rotation of a level object: while enabled the object spins (RotateAction); disabled, it stands at its
/// placed rotation again.
class AutoRotateDataAction : public DataAction {
 public:
  using DataAction::DataAction;
  int Rotation() const { return _rotation; }
  /// Also turns the object to it.
  void SetRotation(int degrees);

 protected:
  void InnerUpdate() override;

 private:
  int _rotation = 0;
};

/// The component through which the map builder switches a record's self rotation (it finds the
/// LevelAutoRotator among the object's components).
class AutoRotateLink : public Component, public LevelAutoRotator {
 public:
  void SetAutoRotation(bool on, int baseRotationDegrees) override;
  const AutoRotateDataAction& Action() const { return _action; }

 private:
  AutoRotateDataAction _action;
};

}  // namespace umb
