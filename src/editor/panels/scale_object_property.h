#pragma once
#include "editor/panels/base_object_property.h"

namespace umb {

class Button;
class MoveObjectTrigger;
class TextField;

/// The scale of a scalable object or of a motion trigger: two fields, and the scale box to drag.
class ScaleObjectProperty : public LevelObjectBaseProperty {
 public:
  TextField* _scaleXText = nullptr;
  TextField* _scaleYText = nullptr;
  Button* _btnEditScale = nullptr;
  Button* _btnDoneScale = nullptr;

  static ScaleObjectProperty* Build(Transform* column);
  void OnScaleXValueChanged(const std::string& text);
  void OnScaleYValueChanged(const std::string& text);
  void OnButtonScaleTouched();
  void OnButtonDoneScaleTouched();
  void OnObjectScaleChanged(Vec2 scale);

 protected:
  void Initialization() override;

 private:
  void Apply(int axis, float value);
  Vec2 CurrentScale() const;
  MoveObjectTrigger* _triggerObject = nullptr;
  bool _isTrigger = false;
};

}  // namespace umb
