/*
 * Edits the move data of a spike trap. Path element 1 holds the speed and wait of the way up,
 * element 0 those of the way down. Initialization copies the data into the controls without
 * notifying, and each control's handler writes one value back and calls Commit, which stops a
 * running preview, updates the scene object and reports the change. The handlers do nothing while
 * _initialized is false.
 */
#include "editor/panels/spike_trap_property.h"

#include "core/common_utils.h"
#include "editor/core/editor_manager.h"
#include "editor/panels/panel_kit.h"
#include "editor/panels/position_input_field.h"
#include "editor/touch/editor_utils.h"
#include "level/level_object_data.h"
#include "platform/engine/game_object.h"
#include "platform/ui/drop_down.h"
#include "platform/ui/switch.h"
#include "platform/ui/text_field.h"

namespace umb {

namespace {
TextField* LabelledField(Transform* parent, const char* label, const char* name, float y) {
  PanelKit::Label(parent, label, {-70, y}, {130, 30}, 15);
  return PanelKit::Field(parent, name, {50, y}, {70, 34});
}
/// "Up speed [ ]  wait [ ]": a speed and the wait after it on one row.
std::pair<TextField*, TextField*> SpeedAndWait(Transform* parent, const char* label, const char* name, float y) {
  PanelKit::Label(parent, label, {-86, y}, {100, 30}, 15);
  // `name` is a prefix: "Up" makes fields called UpSpeed and UpDelay.
  TextField* speed = PanelKit::Field(parent, (std::string(name) + "Speed").c_str(), {-6, y}, {56, 34});
  PanelKit::Label(parent, "wait", {58, y}, {44, 30}, 15);
  TextField* wait = PanelKit::Field(parent, (std::string(name) + "Delay").c_str(), {108, y}, {56, 34});
  return {speed, wait};
}
}  // namespace

SpikeTrapProperty* SpikeTrapProperty::Build(Transform* column) {
  GameObject* s = PanelKit::Section(column, "SpikeTrapProperty", 300);
  Transform* t = s->transform();
  auto* p = s->AddComponent<SpikeTrapProperty>();
  PanelKit::Label(t, "SPIKE TRAP", {-60, 130}, {150, 26}, 16, false);
  p->_delayMove = LabelledField(t, "Start delay", "StartDelay", 94);
  auto up = SpeedAndWait(t, "Up speed", "Up", 56);
  // The speed fields get a converter on the same object, so they show cells per second while the
  // data holds world units. The waits and the start delay have none and are stored as typed.
  p->_moveUpSpeed = up.first->gameObject()->AddComponent<SpeedInputField>();
  p->_moveUpDelay = up.second;
  auto down = SpeedAndWait(t, "Down speed", "Down", 18);
  p->_moveDownSpeed = down.first->gameObject()->AddComponent<SpeedInputField>();
  p->_moveDownDelay = down.second;
  PanelKit::Label(t, "Back and forth", {-60, -22}, {150, 30}, 15);
  p->_loopToggle = PanelKit::SwitchAt(t, "Loop", {96, -22});
  PanelKit::Label(t, "Out at the start", {-60, -60}, {150, 30}, 15);
  p->_showToggle = PanelKit::SwitchAt(t, "Show", {96, -60});
  PanelKit::Label(t, "Starts", {-80, -100}, {110, 30}, 15);
  // The order of the options matters: index 0 stands for MoveTrigger::Auto and 1 for Manual, both
  // in Initialization and in OnMoveTriggerChanged.
  p->_activateSegment = PanelKit::Drop(t, "Activation", {"By itself", "By trigger"}, {60, -100}, {150, 38});
  p->_triggerProp = PanelKit::Row(t, "TriggerRow", -132, 28);
  PanelKit::Label(p->_triggerProp->transform(), "Drag the green area onto the player's way", {0, 0}, {260, 24}, 13);

  // Delays are taken when editing ends, so a half-typed number does not reach the data or stop the
  // preview.
  p->_delayMove->onEndEdit.AddListener([p](const std::string& v) { p->OnDelayMoveChanged(v); });
  p->_moveUpSpeed->OnValueChanged().AddListener([p](float v) { p->OnMoveUpSpeedChanged(v); });
  p->_moveUpDelay->onEndEdit.AddListener([p](const std::string& v) { p->OnMoveUpDelayChanged(v); });
  p->_moveDownSpeed->OnValueChanged().AddListener([p](float v) { p->OnMoveDownSpeedChanged(v); });
  p->_moveDownDelay->onEndEdit.AddListener([p](const std::string& v) { p->OnMoveDownDelayChanged(v); });
  p->_loopToggle->onValueChanged.AddListener([p](bool v) { p->OnLoopValueChanged(v); });
  p->_showToggle->onValueChanged.AddListener([p](bool v) { p->OnToggleShowChanged(v); });
  p->_activateSegment->onValueChanged.AddListener([p](int v) { p->OnMoveTriggerChanged(v); });
  return p;
}

void SpikeTrapProperty::Initialization() {
  LevelObjectBaseProperty::Initialization();
  // At least two path elements are required because the code below and the handlers index 0 and 1
  // without a further test.
  if (!_objectData || _objectData->Config.Type != ObjectType::SpikeTrap ||
      _objectData->Move.PathElements.size() < 2) {
    _initialized = false;
    SetShown(false);
    return;
  }
  SetShown(true);
  const LevelMoveData& m = _objectData->Move;
  _delayMove->SetTextWithoutNotify(EditorUtils::FloatToString(m.startDelay));
  _moveUpSpeed->SetValue(m.PathElements[1].Speed);
  _moveUpDelay->SetTextWithoutNotify(EditorUtils::FloatToString(m.PathElements[1].Delay));
  _moveDownSpeed->SetValue(m.PathElements[0].Speed);
  _moveDownDelay->SetTextWithoutNotify(EditorUtils::FloatToString(m.PathElements[0].Delay));
  // The switch knows two states: a cycle option other than BackAndForth shows as off, and the data
  // keeps it until the switch is used.
  _loopToggle->SetIsOnWithoutNotify(m.CycleOption == MoveCycleOption::BackAndForth);
  _showToggle->SetIsOnWithoutNotify(m.StartIndex == 0);
  // The start choice and its hint row are set at the end of the frame. By then the target may have
  // changed, so the flag is tested again and the data is read afresh instead of being captured.
  CommonUtils::RunFunctionAtEndOfFrame(this, [this] {
    if (!_initialized) return;
    bool manual = _objectData->Move.moveTrigger != MoveTrigger::Auto;
    _activateSegment->SetValueWithoutNotify(manual ? 1 : 0);
    PanelKit::Show(_triggerProp, manual);
  });
}

// Callers must have tested _initialized, as _objectData is used unchecked. The preview is stopped
// first, so that it does not go on moving the object while the scene object is updated from the
// new data.
void SpikeTrapProperty::Commit() {
  EditorManager* m = EditorManager::Instance();
  if (m) m->StopMoveSimulation(_objectData);
  _objectData->UpdateSceneObject();
  Changed();
}

void SpikeTrapProperty::OnDelayMoveChanged(const std::string& text) {
  if (!_initialized) return;
  _objectData->Move.startDelay = EditorUtils::StringToFloat(text, 0);
  Commit();
}
void SpikeTrapProperty::OnMoveUpSpeedChanged(float value) {
  if (!_initialized) return;
  // The value is already in world units: with cells 2 wide, a typed 3 arrives as 6.
  _objectData->Move.PathElements[1].Speed = value;
  Commit();
}
void SpikeTrapProperty::OnMoveUpDelayChanged(const std::string& text) {
  if (!_initialized) return;
  _objectData->Move.PathElements[1].Delay = EditorUtils::StringToFloat(text, 0);
  Commit();
}
void SpikeTrapProperty::OnMoveDownSpeedChanged(float value) {
  if (!_initialized) return;
  _objectData->Move.PathElements[0].Speed = value;
  Commit();
}
void SpikeTrapProperty::OnMoveDownDelayChanged(const std::string& text) {
  if (!_initialized) return;
  _objectData->Move.PathElements[0].Delay = EditorUtils::StringToFloat(text, 0);
  Commit();
}
void SpikeTrapProperty::OnLoopValueChanged(bool loop) {
  if (!_initialized) return;
  _objectData->Move.CycleOption = loop ? MoveCycleOption::BackAndForth : MoveCycleOption::OnlyOnce;
  Commit();
}
void SpikeTrapProperty::OnToggleShowChanged(bool val) {
  if (!_initialized) return;
  // The index is the reverse of the switch: on stores 0, off stores 1. Initialization reads it the
  // same way.
  _objectData->Move.StartIndex = val ? 0 : 1;
  Commit();
  // Needed only here, since no other control of this panel changes StartIndex, and it must follow
  // the write above.
  _objectData->UpdateRendererOpacityByMoveIndex();
}

void SpikeTrapProperty::OnMoveTriggerChanged(int value) {
  if (!_initialized) return;
  // Hides the area whichever way the choice goes, so a trap that now starts by itself does not
  // keep showing it.
  if (IsAlive(_objectData->MoveTriggerObject)) _objectData->MoveTriggerObject->SetActive(false);
  bool manual = value == 1;
  _objectData->Move.moveTrigger = manual ? MoveTrigger::Manual : MoveTrigger::Auto;
  PanelKit::Show(_triggerProp, manual);
  Commit();  // shows the trigger area again for a manual start
  // The connector is updated once this frame's changes are done. The manager is looked up again at
  // that time because it may be gone by then.
  CommonUtils::RunFunctionAtEndOfFrame(this, [] {
    if (EditorManager* m = EditorManager::Instance()) m->UpdateConnector();
  });
}

}  // namespace umb
