#pragma once
#include "editor/panels/base_object_property.h"
#include "platform/engine/ref.h"

namespace umb {

class DropDown;
class NewCheckPoint;
class Switch;

/// A checkpoint's facing and gravity (kept in the object's stored scale) and its remember-last-state flag.
class CheckPointProperty : public LevelObjectBaseProperty {
 public:
  Switch* _rememberSwitcher = nullptr;
  DropDown* _directionDropList = nullptr;
  DropDown* _gravityDropList = nullptr;
  GameObject* _directionContainer = nullptr;
  GameObject* _gravityContainer = nullptr;

  static CheckPointProperty* Build(Transform* column);
  void OnRememberLastStateChanged(bool value);
  void OnDirectionValueChanged(int value);
  void OnGravityValueChanged(int value);

 protected:
  void Initialization() override;

 private:
  void SetAxisSign(int axis, int value);
  void UpdateRows();
  Ref<NewCheckPoint> _checkPoint;
};

}  // namespace umb
