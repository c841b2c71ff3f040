/*
 * Declares the panel section that edits a trigger area, with field pointers that Build fills in
 * and handlers that the text fields call.
 */
#pragma once
#include "editor/panels/base_object_property.h"
#include "platform/engine/ref.h"

namespace umb {

class DragObject;
class MoveObjectTrigger;
class TextField;

/// The area that starts a manual mover: its position and size in world units.
class TriggerProperty : public BaseObjectProperty {
 public:
  TextField* _posXField = nullptr;
  TextField* _posYField = nullptr;
  TextField* _scaleXField = nullptr;
  TextField* _scaleYField = nullptr;

  static TriggerProperty* Build(Transform* column);
  void OnPosXChanged(const std::string& text);
  void OnPosYChanged(const std::string& text);
  void OnScaleXChanged(const std::string& text);
  void OnScaleYChanged(const std::string& text);
  void OnPositionChanged(GameObject* obj, Vec2 pos);
  void OnScaleChanged(GameObject* obj, float scaleX, float scaleY);

 protected:
  void Initialization() override;
  void ProcessLastTarget(GameObject* last) override;

 private:
  void SetArea(Vec2 pos, Vec2 scale);
  // Held as a Ref, because the target can be destroyed while the panel still refers to it.
  Ref<MoveObjectTrigger> _trigger;
  Ref<DragObject> _moveComp;
  // Id of the subscription on _moveComp's position event, or 0 while there is none.
  std::uint64_t _listener = 0;
};

}  // namespace umb
