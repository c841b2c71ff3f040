/*
 * Shows the X and Y of the selected object in two fields and writes typed values back.
 * Initialization accepts two kinds of target, a free object with level data or a motion trigger
 * without it, and hides the section for others. Typed values run through MoveTo into both the
 * scene and the level data. Movement made elsewhere arrives by the DragObject's position event and
 * refills the fields, until ProcessLastTarget drops that subscription.
 */
#include "editor/panels/position_property.h"

#include "editor/core/editor_manager.h"
#include "editor/panels/panel_kit.h"
#include "editor/panels/position_input_field.h"
#include "editor/touch/touch_manager.h"
#include "editor/touch/touch_object.h"
#include "level/level_object_data.h"
#include "platform/engine/game_object.h"
#include "platform/ui/button.h"
#include "platform/ui/ui_style.h"
#include "play/motion/move_object_trigger.h"
#include "ui/audio/audio_manager.h"

namespace umb {

PositionProperty* PositionProperty::Build(Transform* column) {
  GameObject* s = PanelKit::Section(column, "PositionProperty", 96);
  auto* p = s->AddComponent<PositionProperty>();
  PanelKit::Label(s->transform(), "POSITION", {-60, 30}, {150, 26}, 16, false);
  PanelKit::Label(s->transform(), "X", {-126, -14}, {20, 30});
  PanelKit::Label(s->transform(), "Y", {-36, -14}, {20, 30});
  TextField* x = PanelKit::Field(s->transform(), "PosX", {-80, -14}, {70, 36});
  TextField* y = PanelKit::Field(s->transform(), "PosY", {10, -14}, {70, 36});
  p->_posXText = x->gameObject()->AddComponent<PositionInputField>();
  p->_posYText = y->gameObject()->AddComponent<PositionInputField>();
  p->_posXText->OnValueChanged().AddListener([p](float v) { p->OnPositionXChanged(v); });
  p->_posYText->OnValueChanged().AddListener([p](float v) { p->OnPositionYChanged(v); });
  // The two buttons share one place and only one is shown. The caption tells the present state,
  // not the action: SNAP OFF is visible while snapping is off, and pressing it turns snapping on.
  p->_btnSnapOn = PanelKit::SmallButton(s->transform(), "SnapOn", "SNAP OFF", {94, -14}, {82, 36}, UiStyle::kTrackOff, 14);
  p->_btnSnapOff = PanelKit::SmallButton(s->transform(), "SnapOff", "SNAP ON", {94, -14}, {82, 36}, UiStyle::kAccent, 14);
  p->_btnSnapOn->onClick.AddListener([p] { p->OnButtonSnapTouched(true); });
  p->_btnSnapOff->onClick.AddListener([p] { p->OnButtonSnapTouched(false); });
  return p;
}

void PositionProperty::Initialization() {
  LevelObjectBaseProperty::Initialization();
  _isTrigger = false;
  _triggerObject = nullptr;
  if (!IsAlive(_target)) return;
  // A trigger is looked for only when the target has no level data, so _isTrigger and _objectData
  // are never both set, and _triggerObject is valid whenever _isTrigger is true.
  if (!_objectData && _target->GetComponent<TriggerTouchObject>()) {
    _triggerObject = _target->GetComponent<MoveObjectTrigger>();
    _isTrigger = _triggerObject != nullptr;
  }
  bool free = _objectData && (_objectData->Config.Type == ObjectType::SubBackground ||
                              _objectData->Config.Type == ObjectType::Light);
  if (!free && !_isTrigger) {
    SetShown(false);
    // Hiding the section is not enough: the typed-value and snap handlers test this flag before
    // they touch the target.
    _initialized = false;
    return;
  }
  _initialized = true;
  SetShown(true);
  _objectTransform = _target;
  _targetMoveComp = _target->GetComponent<DragObject>();
  if (_targetMoveComp) {
    _listener = _targetMoveComp->PositionEvent().AddListener([this](GameObject* o, Vec2 p) { OnPositionChanged(o, p); });
  }
  Vec2 p = _isTrigger ? _triggerObject->Position() : _target->transform()->position().xy();
  _posXText->SetValue(p.x);
  _posYText->SetValue(p.y);
  UpdateSnapButtons();
}

void PositionProperty::MoveTo(Vec2 p) {
  if (_isTrigger) {
    _triggerObject->SetPosition(p);
    // The trigger's place is also kept in the record of the object it starts, so both must change
    // together.
    if (auto rec = EditorManager::Instance() ? EditorManager::Instance()->FindRecordByTrigger(_target) : nullptr)
      rec->Move.TriggerPosition = p;
  } else {
    // Only x and y are edited; the scene object keeps its own z, while the level data stores 0.
    Vec3 cur = _target->transform()->position();
    _target->transform()->setPosition({p.x, p.y, cur.z});
    if (_objectData) _objectData->WorldPosition = {p.x, p.y, 0};
  }
  // Should this raise the position event, OnPositionChanged merely refills the fields silently, so
  // no loop arises.
  if (_targetMoveComp) _targetMoveComp->NotifyPositionChanged();
  Changed();
}

void PositionProperty::OnPositionXChanged(float val) {
  if (!_initialized || !IsAlive(_target)) return;
  // The other axis is read from the target, not from its field, so text still being typed there is
  // not applied.
  Vec2 p = _isTrigger ? _triggerObject->Position() : _target->transform()->position().xy();
  MoveTo({val, p.y});
}

void PositionProperty::OnPositionYChanged(float val) {
  if (!_initialized || !IsAlive(_target)) return;
  Vec2 p = _isTrigger ? _triggerObject->Position() : _target->transform()->position().xy();
  MoveTo({p.x, val});
}

void PositionProperty::OnPositionChanged(GameObject*, Vec2 pos) {
  _posXText->SetValue(pos.x);
  _posYText->SetValue(pos.y);
}

void PositionProperty::OnButtonSnapTouched(bool snap) {
  if (!_initialized) return;
  AudioManager::playSound(SoundType::CLICK);
  TouchManager* tm = TouchManager::Instance();
  if (!tm) return;
  tm->SetSnapGrid(snap);
  // Turning snapping on also snaps the selected object at once; turning it off leaves it where it
  // stands.
  if (snap && _targetMoveComp) tm->SnapObject(_targetMoveComp);
  UpdateSnapButtons();
}

void PositionProperty::UpdateSnapButtons() {
  bool snap = TouchManager::Instance() && TouchManager::Instance()->SnapGrid();
  PanelKit::Show(_btnSnapOn->gameObject(), !snap);
  PanelKit::Show(_btnSnapOff->gameObject(), snap);
}

void PositionProperty::ProcessLastTarget(GameObject*) {
  // The component may have been destroyed with its object, so it is tested before the listener is
  // removed.
  if (IsAlive(_targetMoveComp) && _listener) _targetMoveComp->PositionEvent().RemoveListener(_listener);
  _listener = 0;
  _targetMoveComp = nullptr;
  _objectTransform = nullptr;
}

void PositionProperty::Reset() { LevelObjectBaseProperty::Reset(); }

}  // namespace umb
