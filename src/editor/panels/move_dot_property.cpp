/*
 * Edits one element of an object's movement path through the dot that stands for it in the scene.
 * The dot supplies the record and the element's index; dragging it or typing a coordinate ends in
 * Save, which turns its world position into an offset from the object. Speed and wait go straight
 * into the element. Each of these edits stops a running preview, replaces the path as a whole and
 * marks the level as changed. Handlers do nothing until Initialization has accepted a target.
 */
#include "editor/panels/move_dot_property.h"

#include "editor/core/editor_manager.h"
#include "editor/panels/panel_kit.h"
#include "editor/panels/position_input_field.h"
#include "editor/touch/editor_utils.h"
#include "editor/touch/touch_manager.h"
#include "editor/touch/touch_object.h"
#include "level/level_object_data.h"
#include "platform/engine/game_object.h"
#include "platform/ui/button.h"
#include "platform/ui/text_field.h"
#include "platform/ui/ui_style.h"
#include "ui/audio/audio_manager.h"

namespace umb {

MoveDotProperty* MoveDotProperty::Build(Transform* column) {
  GameObject* s = PanelKit::Section(column, "MoveDotProperty", 176);
  Transform* t = s->transform();
  auto* p = s->AddComponent<MoveDotProperty>();
  PanelKit::Label(t, "POSITION", {-60, 66}, {150, 26}, 16, false);
  PanelKit::Label(t, "X", {-126, 30}, {20, 30});
  PanelKit::Label(t, "Y", {-36, 30}, {20, 30});
  p->_posXField = PanelKit::Field(t, "DotPosX", {-80, 30}, {70, 34})->gameObject()->AddComponent<PositionInputField>();
  p->_posYField = PanelKit::Field(t, "DotPosY", {10, 30}, {70, 34})->gameObject()->AddComponent<PositionInputField>();
  // The caption names the present state and not the action: the button reading SNAP OFF turns
  // snapping on. Both buttons lie on the same spot, and UpdateButtons shows one of them.
  p->_btnSnapOn = PanelKit::SmallButton(t, "DotSnapOn", "SNAP OFF", {94, 30}, {82, 34}, UiStyle::kTrackOff, 14);
  p->_btnSnapOff = PanelKit::SmallButton(t, "DotSnapOff", "SNAP ON", {94, 30}, {82, 34}, UiStyle::kAccent, 14);
  PanelKit::Label(t, "Speed", {-110, -10}, {70, 30}, 15);
  p->_speedField = PanelKit::Field(t, "DotSpeed", {-40, -10}, {64, 34})->gameObject()->AddComponent<SpeedInputField>();
  PanelKit::Label(t, "Wait", {30, -10}, {60, 30}, 15);
  p->_delayField = PanelKit::Field(t, "DotDelay", {96, -10}, {64, 34});
  p->_btnPlay = PanelKit::SmallButton(t, "DotPlay", "PREVIEW", {0, -56}, {150, 34}, UiStyle::kAccent, 15);
  p->_btnStop = PanelKit::SmallButton(t, "DotStop", "STOP", {0, -56}, {150, 34}, UiStyle::kAccentWarm, 15);
  p->_posXField->OnValueChanged().AddListener([p](float v) { p->OnInputPosXChanged(v); });
  p->_posYField->OnValueChanged().AddListener([p](float v) { p->OnInputPosYChanged(v); });
  p->_speedField->OnValueChanged().AddListener([p](float v) { p->OnTextSpeedChanged(v); });
  p->_delayField->onEndEdit.AddListener([p](const std::string& v) { p->OnTextDelayChanged(v); });
  p->_btnSnapOn->onClick.AddListener([p] { p->OnButtonSnapTouched(true); });
  p->_btnSnapOff->onClick.AddListener([p] { p->OnButtonSnapTouched(false); });
  p->_btnPlay->onClick.AddListener([p] { p->OnButtonPlayTouched(); });
  p->_btnStop->onClick.AddListener([p] { p->OnButtonStopTouched(); });
  return p;
}

void MoveDotProperty::Initialization() {
  // Hiding first means that each early return below leaves the panel out of sight.
  SetShown(false);
  _dragComp = IsAlive(_target) ? _target->GetComponent<MoveDotObject>() : nullptr;
  if (!_dragComp || !_dragComp->Data) return;
  _data = _dragComp->Data;
  _index = _dragComp->Index;
  // The index must fit the path as it is now: with three elements, 0 to 2 are accepted and 3 is
  // refused.
  if (_index < 0 || _index >= static_cast<int>(_data->Move.PathElements.size())) {
    _index = -1;
    return;
  }
  _initialized = true;
  SetShown(true);
  // The fields show the dot's world position, whereas the element itself stores an offset.
  Vec3 p = _dragComp->transform()->position();
  _posXField->SetValue(p.x);
  _posYField->SetValue(p.y);
  const MovePathEntry& e = _data->Move.PathElements[static_cast<std::size_t>(_index)];
  _delayField->SetTextWithoutNotify(EditorUtils::FloatToString(e.Delay));
  _speedField->SetValue(e.Speed);
  // The handle is kept so that ProcessLastTarget can unsubscribe from this same dot; otherwise
  // dragging a dot no longer selected would still call this panel.
  _listener = _dragComp->PositionEvent().AddListener([this](GameObject*, Vec2 pos) { OnDotMoved(pos); });
  UpdateButtons();
}

// Called by SetTarget and Reset while _dragComp still points to the old dot. The passed object is
// not needed.
void MoveDotProperty::ProcessLastTarget(GameObject*) {
  if (IsAlive(_dragComp) && _listener) _dragComp->PositionEvent().RemoveListener(_listener);
  _listener = 0;
}

void MoveDotProperty::OnDotMoved(Vec2 pos) {
  _posXField->SetValue(pos.x);
  _posYField->SetValue(pos.y);
  Save();
}

// Writes the dot's place into its path element. The path is edited as a copy and handed over
// through SetMovePath, so the record receives it in one piece.
void MoveDotProperty::Save() {
  if (!_initialized || !IsAlive(_dragComp) || _index < 0) return;
  auto path = _data->Move.PathElements;
  if (_index >= static_cast<int>(path.size())) return;
  Vec3 d = _dragComp->transform()->position(), o = _data->WorldPosition;
  // A dot at (7, 3) on an object at (5, 1) is stored as (2, 2), with z set to 0.
  path[static_cast<std::size_t>(_index)].Position = {d.x - o.x, d.y - o.y, 0};
  EditorManager* m = EditorManager::Instance();
  // The preview is stopped before the path it runs on is replaced.
  if (m) m->StopMoveSimulation(_data);
  _data->SetMovePath(std::move(path));
  if (m) m->SetDirtyMoveLine(_data);
  Changed();
  UpdateButtons();
}

void MoveDotProperty::OnInputPosXChanged(float val) {
  if (!_initialized || !IsAlive(_dragComp)) return;
  Vec3 p = _dragComp->transform()->position();
  _dragComp->transform()->setPosition({val, p.y, p.z});
  // Setting the transform alone does not go through the dot's own notification, so it is called
  // explicitly.
  _dragComp->NotifyPositionChanged();
  Save();
}

void MoveDotProperty::OnInputPosYChanged(float val) {
  if (!_initialized || !IsAlive(_dragComp)) return;
  Vec3 p = _dragComp->transform()->position();
  _dragComp->transform()->setPosition({p.x, val, p.z});
  _dragComp->NotifyPositionChanged();
  Save();
}

void MoveDotProperty::OnTextSpeedChanged(float value) {
  if (!_initialized) return;
  auto path = _data->Move.PathElements;
  path[static_cast<std::size_t>(_index)].Speed = value;
  if (EditorManager* m = EditorManager::Instance()) m->StopMoveSimulation(_data);
  // The move line is not marked dirty here, unlike in Save, since a speed does not alter the
  // path's shape.
  _data->SetMovePath(std::move(path));
  Changed();
  UpdateButtons();
}

void MoveDotProperty::OnTextDelayChanged(const std::string& text) {
  if (!_initialized) return;
  auto path = _data->Move.PathElements;
  path[static_cast<std::size_t>(_index)].Delay = EditorUtils::StringToFloat(text, 0);
  if (EditorManager* m = EditorManager::Instance()) m->StopMoveSimulation(_data);
  _data->SetMovePath(std::move(path));
  Changed();
  UpdateButtons();
}

void MoveDotProperty::OnButtonSnapTouched(bool snap) {
  if (!_initialized) return;
  AudioManager::playSound(SoundType::CLICK);
  if (TouchManager* tm = TouchManager::Instance()) {
    tm->SetSnapGrid(snap);
    // The dot is moved onto the grid just when snapping is turned on; turning it off leaves the
    // dot where it is.
    if (snap) tm->SnapObject(_dragComp);
  }
  UpdateButtons();
}

void MoveDotProperty::OnButtonPlayTouched() {
  if (!_initialized) return;
  if (EditorManager* m = EditorManager::Instance()) m->StartMoveSimulation(_data);
  UpdateButtons();
}

void MoveDotProperty::OnButtonStopTouched() {
  if (!_initialized) return;
  if (EditorManager* m = EditorManager::Instance()) m->StopMoveSimulation(_data);
  UpdateButtons();
}

// Derives both button pairs from the managers' present state instead of a copy kept here, so it
// has to be called after anything that may start or stop a preview or change snapping.
void MoveDotProperty::UpdateButtons() {
  bool snap = TouchManager::Instance() && TouchManager::Instance()->SnapGrid();
  PanelKit::Show(_btnSnapOn->gameObject(), !snap);
  PanelKit::Show(_btnSnapOff->gameObject(), snap);
  EditorManager* m = EditorManager::Instance();
  bool running = m && _data && m->IsSimulating(_data.get());
  PanelKit::Show(_btnPlay->gameObject(), !running);
  PanelKit::Show(_btnStop->gameObject(), running);
}

void MoveDotProperty::Reset() {
  // The base must go first: it calls ProcessLastTarget, which needs _dragComp to remove the
  // listener.
  BaseObjectProperty::Reset();
  _dragComp = nullptr;
  _data = nullptr;
  _index = -1;
}

}  // namespace umb
