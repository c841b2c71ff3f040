/*
 * Turns path movement of a movable object on or off and opens or closes the path panel to match.
 * Binding and flipping the switch both end in ShowMovePanel, which resets the path panel at once
 * when closing but binds it at the end of the frame when opening.
 */
#include "editor/panels/move_config_property.h"

#include "core/common_utils.h"
#include "editor/core/editor_manager.h"
#include "editor/panels/move_property.h"
#include "editor/panels/panel_kit.h"
#include "level/level_object_data.h"
#include "platform/engine/game_object.h"
#include "platform/ui/switch.h"

namespace umb {

MoveConfigProperty* MoveConfigProperty::Build(Transform* column) {
  GameObject* s = PanelKit::Section(column, "MoveConfigProperty", 56);
  auto* p = s->AddComponent<MoveConfigProperty>();
  p->_switchRow = PanelKit::Row(s->transform(), "CanMoveRow", 0, 50);
  PanelKit::Label(p->_switchRow->transform(), "MOVES ON A PATH", {-40, 0}, {190, 30}, 16, false);
  p->_canMoveToggle = PanelKit::SwitchAt(p->_switchRow->transform(), "CanMove", {96, 0});
  p->_canMoveToggle->onValueChanged.AddListener([p](bool v) { p->OnMoveConfigChanged(v); });
  return p;
}

void MoveConfigProperty::Initialization() {
  LevelObjectBaseProperty::Initialization();
  if (!_objectData || !_objectData->Config.Movable) {
    _initialized = false;
    SetShown(false);
    return;
  }
  bool always = _objectData->IsAlwaysMovable();
  // A platform always moves: the switch would say nothing, so the section itself stays out of the way.
  SetShown(!always);
  PanelKit::Show(_switchRow, !always);
  _canMoveToggle->SetIsOnWithoutNotify(_objectData->CanMove);
  ShowMovePanel(_objectData->CanMove);
}

void MoveConfigProperty::ShowMovePanel(bool shown) {
  if (!_moveProp) return;
  if (!shown) {
    // Reset comes before hiding, so the dots are put away and a running preview is stopped.
    _moveProp->Reset();
    _moveProp->gameObject()->SetActive(false);
    return;
  }
  _moveProp->gameObject()->SetActive(true);
  // The target is copied now, so a later rebinding of this panel in the same frame does not alter
  // what the deferred call binds.
  Ref<GameObject> target = _target;
  // Deferred on the manager, which outlives the panels' changes this frame.
  if (EditorManager* m = EditorManager::Instance()) {
    Ref<MoveProperty> panel = _moveProp;
    CommonUtils::RunFunctionAtEndOfFrame(m, [panel, target] {
      if (IsAlive(panel) && IsAlive(target)) panel->SetTarget(target);
    });
  }
}

void MoveConfigProperty::OnMoveConfigChanged(bool value) {
  if (!_initialized || _objectData->CanMove == value) return;
  // The record changes first, because the scene object, move line and path panel are then brought
  // up to date from it.
  _objectData->SetCanMove(value);
  _objectData->UpdateSceneObject();
  if (EditorManager* m = EditorManager::Instance()) {
    m->SetDirtyMoveLine(_objectData);
    m->UpdateConnector();
  }
  ShowMovePanel(value);
  Changed();
}

void MoveConfigProperty::Reset() {
  // The path panel goes first, while this panel still holds its own record.
  if (_moveProp) _moveProp->Reset();
  LevelObjectBaseProperty::Reset();
}

}  // namespace umb
