#pragma once
#include "editor/panels/base_object_property.h"

namespace umb {

class Switch;

/// Whether an object that may turn by itself does.
class AutoRotateProperty : public LevelObjectBaseProperty {
 public:
  Switch* _rotateSlider = nullptr;
  static AutoRotateProperty* Build(Transform* column);
  void OnSwitcherValueChanged(bool value);

 protected:
  void Initialization() override;
};

}  // namespace umb
