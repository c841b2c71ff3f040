/*
 * Edits a checkpoint's remembering flag, facing and gravity. Facing and gravity have no fields of
 * their own here: they are the signs of the stored scale on x and y, so both lists end in
 * SetAxisSign. The checkpoint component is looked up at binding, and its values reach the controls
 * at the end of that frame.
 */
#include "editor/panels/check_point_property.h"

#include <cmath>

#include "core/common_utils.h"
#include "editor/panels/panel_kit.h"
#include "level/level_object_data.h"
#include "platform/engine/game_object.h"
#include "platform/ui/drop_down.h"
#include "platform/ui/switch.h"
#include "play/new_check_point.h"

namespace umb {

CheckPointProperty* CheckPointProperty::Build(Transform* column) {
  GameObject* s = PanelKit::Section(column, "CheckPointProperty", 150);
  auto* p = s->AddComponent<CheckPointProperty>();
  PanelKit::Label(s->transform(), "REMEMBER STATE", {-40, 48}, {190, 30}, 16, false);
  p->_rememberSwitcher = PanelKit::SwitchAt(s->transform(), "Remember", {96, 48});
  p->_rememberSwitcher->onValueChanged.AddListener([p](bool v) { p->OnRememberLastStateChanged(v); });
  p->_directionContainer = PanelKit::Row(s->transform(), "DirectionRow", 0, 44);
  PanelKit::Label(p->_directionContainer->transform(), "Facing", {-80, 0}, {110, 30});
  p->_directionDropList = PanelKit::Drop(p->_directionContainer->transform(), "Direction", {"Right", "Left"},
                                         {60, 0}, {140, 38});
  p->_directionDropList->onValueChanged.AddListener([p](int v) { p->OnDirectionValueChanged(v); });
  p->_gravityContainer = PanelKit::Row(s->transform(), "GravityRow", -48, 44);
  PanelKit::Label(p->_gravityContainer->transform(), "Gravity", {-80, 0}, {110, 30});
  p->_gravityDropList = PanelKit::Drop(p->_gravityContainer->transform(), "Gravity", {"Down", "Up"}, {60, 0},
                                       {140, 38});
  p->_gravityDropList->onValueChanged.AddListener([p](int v) { p->OnGravityValueChanged(v); });
  return p;
}

void CheckPointProperty::Initialization() {
  LevelObjectBaseProperty::Initialization();
  _checkPoint = nullptr;
  if (_objectData && _objectData->Config.Type == ObjectType::Checkpoint0 && IsAlive(_objectData->Object))
    _checkPoint = _objectData->Object->GetComponentInChildren<NewCheckPoint>(true);
  if (!_checkPoint) {
    _initialized = false;
    SetShown(false);
    return;
  }
  // Runs before the deferred block below reads movingRight and gravityScale.
  _checkPoint->UpdateDirection();
  SetShown(true);
  CommonUtils::RunFunctionAtEndOfFrame(this, [this] {
    // The checkpoint may have been destroyed or unbound between the request and the end of the
    // frame.
    if (!IsAlive(_checkPoint)) return;
    _rememberSwitcher->SetIsOnWithoutNotify(_checkPoint->RememberLastState());
    _directionDropList->SetValueWithoutNotify(_checkPoint->movingRight ? 0 : 1);
    _gravityDropList->SetValueWithoutNotify(_checkPoint->gravityScale >= 0 ? 0 : 1);
    UpdateRows();
  });
}

// Facing and gravity are offered just while the checkpoint does not remember the last state.
void CheckPointProperty::UpdateRows() {
  bool remember = _checkPoint && _checkPoint->RememberLastState();
  PanelKit::Show(_directionContainer, !remember);
  PanelKit::Show(_gravityContainer, !remember);
}

void CheckPointProperty::OnRememberLastStateChanged(bool value) {
  if (!_initialized || !IsAlive(_checkPoint)) return;
  _checkPoint->SetRememberLastState(value);
  UpdateRows();
}

// Axis 0 is x and any other axis is y; value 0 (Right, Down) means a positive sign and value 1
// (Left, Up) a negative one. The size is kept: a scale of 1.5 with value 1 becomes -1.5.
void CheckPointProperty::SetAxisSign(int axis, int value) {
  if (!_initialized || !IsAlive(_checkPoint) || (value != 0 && value != 1)) return;
  float& s = axis == 0 ? _objectData->Scale.x : _objectData->Scale.y;
  float want = value == 1 ? -std::fabs(s) : std::fabs(s);
  // Zero has no sign to flip, so a zero scale becomes 1 or -1 instead.
  if (want == 0) want = value == 1 ? -1.0f : 1.0f;
  // Picking the side already in force must not mark the level as changed.
  if (s != want) {
    s = want;
    _objectData->UpdateSceneObject();
    Changed();
  }
  _checkPoint->UpdateDirection();
}

void CheckPointProperty::OnDirectionValueChanged(int value) { SetAxisSign(0, value); }
void CheckPointProperty::OnGravityValueChanged(int value) { SetAxisSign(1, value); }

}  // namespace umb
