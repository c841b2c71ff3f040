/*
 * Holds the on/off state of a toggle and keeps its check mark and group in step with it. Clicks
 * and submits go through Flip into SetIsOn, which may refuse, then updates the mark, the group and
 * the listeners in that order.
 */
#include "platform/ui/toggle.h"

#include "platform/engine/game_object.h"
#include "platform/ui/graphic.h"
#include "platform/ui/toggle_group.h"

namespace umb {

void Toggle::SetIsOn(bool value, bool notify) {
  if (_isOn == value) return;
  // The last toggle of a group that must keep one on cannot go off.
  if (!value && _group && IsAlive(_group) && !_group->allowSwitchOff) {
    bool other = false;
    for (Toggle* t : _group->toggles()) other = other || (t != this && t->_isOn);
    if (!other) return;
  }
  // Set before the group is told, so listeners of the toggles being switched off already see this
  // one on.
  _isOn = value;
  if (graphic && IsAlive(graphic)) graphic->setEnabled(value);
  if (value && _group && IsAlive(_group)) _group->NotifyToggleOn(this, notify);
  if (notify) onValueChanged.Invoke(value);
}

void Toggle::SetGroup(ToggleGroup* group) {
  if (_group && IsAlive(_group)) _group->UnregisterToggle(this);
  _group = group;
  if (_group) {
    _group->RegisterToggle(this);
    // A toggle that joins while on wins over the others, silently.
    if (_isOn) _group->NotifyToggleOn(this, false);
  }
}

void Toggle::Flip() { SetIsOn(!_isOn); }

void Toggle::OnPointerClick(PointerEventData&) {
  if (IsInteractable() && isActiveAndEnabled()) Flip();
}

void Toggle::OnSubmit() {
  if (IsInteractable() && isActiveAndEnabled()) Flip();
}

void Toggle::LateUpdate() {
  // Restores the mark if other code enabled or disabled it directly.
  if (graphic && IsAlive(graphic) && graphic->enabled() != _isOn) graphic->setEnabled(_isOn);
}

void Toggle::OnDestroy() {
  if (_group && IsAlive(_group)) _group->UnregisterToggle(this);
  _group = nullptr;
  Selectable::OnDestroy();
}

}  // namespace umb
