#pragma once
#include "editor/panels/base_object_property.h"
#include "platform/engine/ref.h"

namespace umb {

class Button;
class DragObject;
class MoveObjectTrigger;
class PositionInputField;

/// Where a freely placed object (a decoration, the light) or a motion trigger stands, in cell coordinates, with
/// the grid-snap switch.
class PositionProperty : public LevelObjectBaseProperty {
 public:
  PositionInputField* _posXText = nullptr;
  PositionInputField* _posYText = nullptr;
  Button* _btnSnapOn = nullptr;
  Button* _btnSnapOff = nullptr;

  static PositionProperty* Build(Transform* column);
  void OnPositionXChanged(float val);
  void OnPositionYChanged(float val);
  void OnButtonSnapTouched(bool snap);
  void OnPositionChanged(GameObject* obj, Vec2 pos);
  void Reset() override;

 protected:
  void Initialization() override;
  void ProcessLastTarget(GameObject* last) override;

 private:
  void UpdateSnapButtons();
  void MoveTo(Vec2 p);
  Ref<DragObject> _targetMoveComp;
  std::uint64_t _listener = 0;
  GameObject* _objectTransform = nullptr;
  MoveObjectTrigger* _triggerObject = nullptr;
  bool _isTrigger = false;
};

}  // namespace umb
