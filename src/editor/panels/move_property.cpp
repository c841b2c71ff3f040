/*
 * Edits an object's movement path as a whole: its dots, start wait and speed, easing, cycle and
 * trigger. The record stores positions as offsets from the object, while _pathData holds a working
 * copy in world coordinates. Initialization fills that copy and SyncDotAmount lays out the dots
 * from it; adding or removing a dot changes the copy, then the dots, and then
 * SyncWorldPathToMoveElements writes it back. Dots are pooled and reused. The edits that replace
 * the path stop a running preview first.
 */
#include "editor/panels/move_property.h"

#include "core/common_utils.h"
#include "editor/core/editor_manager.h"
#include "editor/panels/icon_button.h"
#include "editor/panels/panel_kit.h"
#include "editor/panels/position_input_field.h"
#include "editor/touch/editor_utils.h"
#include "editor/touch/level_editor_config.h"
#include "editor/touch/touch_object.h"
#include "level/level_object_data.h"
#include "platform/engine/game_object.h"
#include "platform/engine/scenes.h"
#include "platform/ui/button.h"
#include "platform/ui/drop_down.h"
#include "platform/ui/switch.h"
#include "platform/ui/text_field.h"
#include "platform/ui/ui_style.h"
#include "play/motion/move_object_action.h"
#include "ui/audio/audio_manager.h"

namespace umb {

MoveProperty* MoveProperty::Build(Transform* column, Transform* dotParent) {
  GameObject* s = PanelKit::Section(column, "MoveProperty", 286);
  Transform* t = s->transform();
  auto* p = s->AddComponent<MoveProperty>();
  // Dots are created under this parent and not under the panel's section, which is why hiding the
  // panel does not hide them and HideDots is needed.
  p->_dotParent = dotParent;
  PanelKit::Label(t, "PATH", {-60, 122}, {150, 26}, 16, false);
  Button* add = PanelKit::SmallButton(t, "AddPath", "+ DOT", {34, 122}, {70, 32}, UiStyle::kAccentGood, 14);
  Button* minus = PanelKit::SmallButton(t, "RemovePath", "- DOT", {106, 122}, {66, 32}, UiStyle::kAccentBad, 14);
  p->_btnMinus = minus->gameObject()->AddComponent<IconButton>();
  add->onClick.AddListener([p] { p->OnButtonAddPath(); });
  minus->onClick.AddListener([p] { p->OnButtonRemovePath(); });

  PanelKit::Label(t, "Start wait", {-70, 84}, {130, 30}, 15);
  p->_moveDelayText = PanelKit::Field(t, "MoveDelay", {50, 84}, {70, 34});
  p->_moveDelayText->onEndEdit.AddListener([p](const std::string& v) { p->OnMoveDelayChanged(v); });
  PanelKit::Label(t, "Speed (cells/s)", {-70, 46}, {130, 30}, 15);
  TextField* speed = PanelKit::Field(t, "StartSpeed", {50, 46}, {70, 34});
  p->_startSpeedText = speed->gameObject()->AddComponent<SpeedInputField>();
  p->_startSpeedText->OnValueChanged().AddListener([p](float v) { p->OnTextStartSpeedChanged(v); });
  PanelKit::Label(t, "Ease out", {-70, 8}, {130, 30}, 15);
  p->_easingMoveToggle = PanelKit::SwitchAt(t, "Easing", {96, 8});
  p->_easingMoveToggle->onValueChanged.AddListener([p](bool v) { p->OnEasingTypeChanged(v); });
  PanelKit::Label(t, "Cycle", {-90, -32}, {100, 30}, 15);
  // The order of the entries is part of the data: the chosen index is cast directly to
  // MoveCycleOption.
  p->_loopTypeBox = PanelKit::Drop(t, "LoopType", {"Back and forth", "Loop", "Only once"}, {50, -32}, {170, 36});
  p->_loopTypeBox->onValueChanged.AddListener([p](int v) { p->OnLoopTypeChanged(v); });
  PanelKit::Label(t, "Starts", {-90, -72}, {100, 30}, 15);
  // Here too the index is cast directly, to MoveTrigger, so entries cannot be reordered on their
  // own.
  p->_triggerBox =
      PanelKit::Drop(t, "TriggerType", {"At once", "After camera", "On touch", "By trigger"}, {50, -72}, {170, 36});
  p->_triggerBox->onValueChanged.AddListener([p](int v) { p->OnTriggerTypeChanged(v); });
  p->_triggerProp = PanelKit::Row(t, "TriggerRow", -102, 24);
  PanelKit::Label(p->_triggerProp->transform(), "Drag the green area onto the player's way", {0, 0}, {260, 22}, 13);
  p->_btnPlay = PanelKit::SmallButton(t, "PreviewPlay", "PREVIEW", {0, -124}, {150, 34}, UiStyle::kAccent, 15);
  p->_btnStop = PanelKit::SmallButton(t, "PreviewStop", "STOP", {0, -124}, {150, 34}, UiStyle::kAccentWarm, 15);
  p->_btnPlay->onClick.AddListener([p] { p->OnButtonTestMoveStart(); });
  p->_btnStop->onClick.AddListener([p] { p->OnButtonTestMoveStop(); });
  return p;
}

Vec3 MoveProperty::ObjectPosition() const { return _objectData ? _objectData->WorldPosition : Vec3{}; }

void MoveProperty::Initialization() {
  LevelObjectBaseProperty::Initialization();
  if (!_objectData || !_objectData->CanMove) {
    _initialized = false;
    SetShown(false);
    // A picked dot keeps its path on show; anything else puts the dots away.
    if (!IsAlive(_target) || !_target->GetComponent<MoveDotObject>()) HideDots();
    return;
  }
  // The record says it moves but has no mover yet, so the flag is set again and the scene object
  // updated before the mover is used below.
  if (!_objectData->Mover()) _objectData->SetCanMove(true), _objectData->UpdateSceneObject();
  SetShown(true);
  PanelKit::Show(_triggerProp, false);
  const LevelMoveData& m = _objectData->Move;
  // Element 0 is the start of the path, so its wait and speed are the ones shown as the start
  // values.
  if (!m.PathElements.empty()) {
    _moveDelayText->SetTextWithoutNotify(EditorUtils::FloatToString(m.PathElements[0].Delay));
    _startSpeedText->SetValue(m.PathElements[0].Speed);
  }
  _easingMoveToggle->SetIsOnWithoutNotify(m.AccelerationType == MoveAcceleration::EaseOut);
  EditorManager* mgr = EditorManager::Instance();
  _isTestMoving = mgr && mgr->IsSimulating(_objectData.get());
  _pathData.clear();
  Vec3 origin = ObjectPosition();
  // Each element is taken by value, which leaves the record's offsets untouched: an offset of (2,
  // 0) on an object at (5, 1) becomes (7, 1) in _pathData.
  for (MovePathEntry e : m.PathElements) {
    e.Position = {e.Position.x + origin.x, e.Position.y + origin.y, e.Position.z};
    _pathData.push_back(e);
  }
  SyncDotAmount();
  if (mgr) mgr->SetDirtyMoveLine(_objectData);
  // The cast gives null when there is no mover or it is of another kind, and the step is then
  // skipped.
  if (auto* mover = dynamic_cast<MoveObjectAction*>(_objectData->Mover())) mover->ResetUpdateStartPosition();
  // The lists take their values once their own start has run.
  std::shared_ptr<LevelObjectData> data = _objectData;
  Invoke(
      [this, data] {
        // By the time this runs the panel may have been reset or bound to another object, whose
        // lists must not receive these values.
        if (!_initialized || _objectData != data) return;
        _loopTypeBox->SetValueWithoutNotify(static_cast<int>(data->Move.CycleOption));
        _triggerBox->SetValueWithoutNotify(static_cast<int>(data->Move.moveTrigger));
        PanelKit::Show(_triggerProp, data->Move.moveTrigger == MoveTrigger::Manual);
      },
      0.1f);
  UpdateButtons();
}

void MoveProperty::UpdateButtons() {
  PanelKit::Show(_btnPlay->gameObject(), !_isTestMoving);
  PanelKit::Show(_btnStop->gameObject(), _isTestMoving);
  // A path keeps at least two elements, the start and one dot to move to; OnButtonRemovePath
  // enforces the same limit.
  if (_btnMinus) _btnMinus->SetInteractable(_pathData.size() > 2);
}

// Makes the number of active dots match _pathData, then renumbers and places them. Missing dots
// come from the pool before new ones are created, and surplus dots go back to it from the end.
void MoveProperty::SyncDotAmount() {
  // Placing dots may raise their position events; the flag makes OnDotMoved ignore those, as they
  // are not drags.
  _syncing = true;
  while (_activeDots.size() < _pathData.size()) {
    MoveDotObject* dot = nullptr;
    if (!_inactiveDots.empty()) {
      dot = _inactiveDots.front();
      _inactiveDots.erase(_inactiveDots.begin());
      dot->gameObject()->SetActive(true);
    } else {
      GameObject* go = Templates::Instantiate("Editor/MoveDot", _dotParent);
      dot = go ? go->GetComponent<MoveDotObject>() : nullptr;
      // Without a dot the count could not grow and the loop would not end. The loops below go by
      // _activeDots, so a shorter list does no harm to them.
      if (!dot) break;
      // Subscribed once, at creation. A pooled dot keeps this listener, so adding it again on
      // reuse would handle each move twice.
      dot->PositionEvent().AddListener([this, dot](GameObject*, Vec2 p) { OnDotMoved(dot, p); });
    }
    _activeDots.push_back(dot);
  }
  while (_activeDots.size() > _pathData.size()) {
    MoveDotObject* dot = _activeDots.back();
    _activeDots.pop_back();
    dot->gameObject()->SetActive(false);
    _inactiveDots.push_back(dot);
  }
  for (std::size_t i = 0; i < _activeDots.size(); ++i) {
    MoveDotObject* dot = _activeDots[i];
    dot->Index = static_cast<int>(i);
    dot->Data = _objectData;
    // Dot 0 marks the start, so it is neither shown nor enabled: a path of three elements shows
    // two dots.
    dot->setEnabled(i != 0);
    dot->SetVisible(i != 0);
    Vec3 p = _pathData[i].Position;
    dot->transform()->setPosition({p.x, p.y, -0.5f});
    dot->Reindex();
  }
  _syncing = false;
}

void MoveProperty::OnDotMoved(MoveDotObject* dot, Vec2 pos) {
  // The dot panel saves the element; the path panel only keeps its copy in step while it is bound.
  if (_syncing || !_initialized || dot->Data != _objectData) return;
  std::size_t i = static_cast<std::size_t>(dot->Index);
  // A negative index becomes a huge unsigned number above and fails this test too. The stored z is
  // kept because the event carries just x and y.
  if (i < _pathData.size()) _pathData[i].Position = {pos.x, pos.y, _pathData[i].Position.z};
}

// Writes the working copy back to the record as offsets, the reverse of the conversion in
// Initialization. Delay and speed are taken from _pathData as well, so whoever changes them in the
// record must keep the copy in step.
void MoveProperty::SyncWorldPathToMoveElements() {
  EditorManager* mgr = EditorManager::Instance();
  OnButtonTestMoveStop();
  std::vector<MovePathEntry> copy = _objectData->Move.PathElements;
  Vec3 origin = ObjectPosition();
  auto toOffset = [&](MovePathEntry e, float z) {
    e.Position = {e.Position.x - origin.x, e.Position.y - origin.y, z};
    return e;
  };
  // Elements present on both sides keep the record's z. With three stored and four in the copy,
  // three are rewritten and the fourth is appended; with three stored and two in the copy, the
  // third is dropped.
  std::size_t common = std::min(copy.size(), _pathData.size());
  for (std::size_t i = 0; i < common; ++i) copy[i] = toOffset(_pathData[i], copy[i].Position.z);
  copy.resize(common);
  for (std::size_t i = common; i < _pathData.size(); ++i) copy.push_back(toOffset(_pathData[i], _pathData[i].Position.z));
  _objectData->SetMovePath(std::move(copy));
  if (mgr) mgr->SetDirtyMoveLine(_objectData);
  Changed();
}

void MoveProperty::OnButtonAddPath() {
  if (!_initialized) return;
  AudioManager::playSound(SoundType::CLICK);
  Vec3 last = _pathData.empty() ? ObjectPosition() : _pathData.back().Position;
  MovePathEntry e;
  // The new dot lands one cell to the right of the last one, so it does not cover it.
  e.Position = {last.x + LevelEditorConfig::CellSize.x, last.y, 0};
  e.Delay = 0;
  e.Speed = LevelEditorConfig::CellSize.x;
  _pathData.push_back(e);
  // The dots are matched before the write-back, so the new element has its dot when the level is
  // marked as changed.
  SyncDotAmount();
  SyncWorldPathToMoveElements();
  UpdateButtons();
}

void MoveProperty::OnButtonRemovePath() {
  if (!_initialized || _pathData.size() <= 2) return;
  AudioManager::playSound(SoundType::CLICK);
  _pathData.pop_back();
  SyncDotAmount();
  SyncWorldPathToMoveElements();
  UpdateButtons();
}

void MoveProperty::OnMoveDelayChanged(const std::string& text) {
  if (!_initialized || _objectData->Move.PathElements.empty()) return;
  float v = EditorUtils::StringToFloat(text, 0);
  // Leaving the field without changing the number neither stops the preview nor marks the level as
  // changed.
  if (_objectData->Move.PathElements[0].Delay == v) return;
  OnButtonTestMoveStop();
  auto path = _objectData->Move.PathElements;
  path[0].Delay = v;
  // The working copy gets the value too, or the next write-back would restore the old wait.
  if (!_pathData.empty()) _pathData[0].Delay = v;
  _objectData->SetMovePath(std::move(path));
  Changed();
}

void MoveProperty::OnTextStartSpeedChanged(float value) {
  if (!_initialized || _objectData->Move.PathElements.empty()) return;
  if (_objectData->Move.PathElements[0].Speed == value) return;
  OnButtonTestMoveStop();
  auto path = _objectData->Move.PathElements;
  path[0].Speed = value;
  // Kept in step for the same reason as the start wait.
  if (!_pathData.empty()) _pathData[0].Speed = value;
  _objectData->SetMovePath(std::move(path));
  Changed();
}

void MoveProperty::OnEasingTypeChanged(bool value) {
  if (!_initialized) return;
  _objectData->Move.AccelerationType = value ? MoveAcceleration::EaseOut : MoveAcceleration::ConstantSpeed;
  _objectData->UpdateSceneObject();
  Changed();
}

void MoveProperty::OnLoopTypeChanged(int index) {
  // Indices outside the three entries are refused before the cast.
  if (!_initialized || index < 0 || index > 2) return;
  _objectData->Move.CycleOption = static_cast<MoveCycleOption>(index);
  // The write-back is used here for its side effects too: it stops the preview and marks the level
  // as changed.
  SyncWorldPathToMoveElements();
}

void MoveProperty::OnTriggerTypeChanged(int index) {
  if (!_initialized || index < 0 || index > 3) return;
  // The present trigger object is hidden before the type changes, as the record may refer to a
  // different one afterwards.
  if (IsAlive(_objectData->MoveTriggerObject)) _objectData->MoveTriggerObject->SetActive(false);
  PanelKit::Show(_triggerProp, false);
  _objectData->SetMoveTriggerType(static_cast<MoveTrigger>(index));
  PanelKit::Show(_triggerProp, index == static_cast<int>(MoveTrigger::Manual));
  if (EditorManager* m = EditorManager::Instance()) m->UpdateConnector();
  Changed();
}

void MoveProperty::OnButtonTestMoveStart() {
  if (!_initialized) return;
  _isTestMoving = true;
  if (EditorManager* m = EditorManager::Instance()) {
    m->StartMoveSimulation(_objectData);
    // The selection mark is hidden for the length of the preview and returns in
    // OnButtonTestMoveStop.
    m->SetSelectVisible(false);
  }
  UpdateButtons();
}

// Serves the stop button and also the edits that call it beforehand, so it must work when nothing
// is running.
void MoveProperty::OnButtonTestMoveStop() {
  if (!_initialized) return;
  bool was = _isTestMoving;
  _isTestMoving = false;
  if (EditorManager* m = EditorManager::Instance()) {
    m->StopMoveSimulation(_objectData);
    // The selection is shown again only if a preview had hidden it; a plain edit leaves its
    // visibility alone.
    if (was) m->SetSelectVisible(true);
  }
  UpdateButtons();
}

void MoveProperty::Refresh() {
  // Binding to the same target again reloads the fields, the working copy and the dots from the
  // record.
  if (_initialized) SetTarget(_target);
}

// Dots are switched off and kept in the pool, not destroyed, so the next path can reuse them along
// with their listeners.
void MoveProperty::HideDots() {
  for (MoveDotObject* dot : _activeDots) {
    dot->gameObject()->SetActive(false);
    _inactiveDots.push_back(dot);
  }
  _activeDots.clear();
}

void MoveProperty::Reset() {
  HideDots();
  // Must precede the base reset, which clears _initialized and the record; after that this call
  // would return at once and leave the selection hidden.
  OnButtonTestMoveStop();
  _pathData.clear();
  LevelObjectBaseProperty::Reset();
}

}  // namespace umb
