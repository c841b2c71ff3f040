#pragma once
#include "editor/panels/base_object_property.h"

namespace umb {

class MoveProperty;
class Switch;

/// Whether a movable object moves; its path panel shows while it does. Moving platforms always move.
class MoveConfigProperty : public LevelObjectBaseProperty {
 public:
  Switch* _canMoveToggle = nullptr;
  GameObject* _switchRow = nullptr;
  MoveProperty* _moveProp = nullptr;

  static MoveConfigProperty* Build(Transform* column);
  void OnMoveConfigChanged(bool value);
  void Reset() override;

 protected:
  void Initialization() override;

 private:
  void ShowMovePanel(bool shown);
};

}  // namespace umb
