/*
 * Offers a self-rotation switch for level objects whose config permits it. Binding loads the
 * record's flag into the switch; flipping the switch writes the flag back, updates the scene
 * object and marks the level as changed.
 */
#include "editor/panels/auto_rotate_property.h"

#include "editor/panels/panel_kit.h"
#include "level/level_object_data.h"
#include "platform/engine/game_object.h"
#include "platform/ui/switch.h"

namespace umb {

AutoRotateProperty* AutoRotateProperty::Build(Transform* column) {
  GameObject* s = PanelKit::Section(column, "AutoRotateProperty", 56);
  auto* p = s->AddComponent<AutoRotateProperty>();
  PanelKit::Label(s->transform(), "SPIN BY ITSELF", {-40, 0}, {190, 30}, 16, false);
  p->_rotateSlider = PanelKit::SwitchAt(s->transform(), "AutoRotate", {96, 0});
  p->_rotateSlider->onValueChanged.AddListener([p](bool v) { p->OnSwitcherValueChanged(v); });
  return p;
}

void AutoRotateProperty::Initialization() {
  LevelObjectBaseProperty::Initialization();
  if (!_objectData || !_objectData->Config.SelfRotation) {
    // The base has already set this to true because a record was found, so it is cleared again to
    // keep the switch handler from editing an object that cannot spin.
    _initialized = false;
    SetShown(false);
    return;
  }
  SetShown(true);
  _rotateSlider->SetIsOnWithoutNotify(_objectData->AutoRotation);
}

void AutoRotateProperty::OnSwitcherValueChanged(bool value) {
  if (!_initialized || _objectData->AutoRotation == value) return;
  _objectData->AutoRotation = value;
  _objectData->UpdateSceneObject();
  Changed();
}

}  // namespace umb
