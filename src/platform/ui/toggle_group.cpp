/*
 * Keeps a list of toggles and switches the others off when one comes on. The list holds plain
 * pointers, so toggles leave it when destroyed, and a destroyed group clears their pointers back
 * to it.
 */
#include "platform/ui/toggle_group.h"

#include <algorithm>

#include "platform/engine/game_object.h"
#include "platform/ui/graphic.h"
#include "platform/ui/toggle.h"

namespace umb {

void ToggleGroup::RegisterToggle(Toggle* t) {
  // Registering twice keeps one entry.
  if (std::find(_toggles.begin(), _toggles.end(), t) == _toggles.end()) _toggles.push_back(t);
}

void ToggleGroup::UnregisterToggle(Toggle* t) { _toggles.erase(std::remove(_toggles.begin(), _toggles.end(), t), _toggles.end()); }

void ToggleGroup::NotifyToggleOn(Toggle* on, bool notify) {
  for (Toggle* t : _toggles) {
    if (t == on || !t->_isOn) continue;
    t->_isOn = false;
    if (t->graphic && IsAlive(t->graphic)) t->graphic->setEnabled(false);
    if (notify) t->onValueChanged.Invoke(false);
  }
}

bool ToggleGroup::AnyTogglesOn() const {
  for (Toggle* t : _toggles)
    if (t->isOn()) return true;
  return false;
}

std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
  std::vector<Toggle*> out;
  for (Toggle* t : _toggles)
    if (t->isOn()) out.push_back(t);
  return out;
}

void ToggleGroup::SetAllTogglesOff(bool notify) {
  bool keep = allowSwitchOff;
  // Lifted for the loop, because SetIsOn would otherwise refuse to switch off the last toggle that
  // is on.
  allowSwitchOff = true;
  // Walks a copy, since listeners may add or remove toggles meanwhile.
  for (Toggle* t : std::vector<Toggle*>(_toggles)) t->SetIsOn(false, notify);
  allowSwitchOff = keep;
}

void ToggleGroup::OnDestroy() {
  for (Toggle* t : _toggles) t->_group = nullptr;
  _toggles.clear();
}

}  // namespace umb
