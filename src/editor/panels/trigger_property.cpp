/*
 * Shows a trigger area's position and size in four text fields and writes edits back. Values flow
 * both ways: the drag object's position event refreshes the position fields, and a field's
 * end-edit handler replaces one number, keeps the other three and passes the whole area to
 * SetArea. SetArea updates the live trigger and the manager's record together. Initialization
 * subscribes to the drag object, and ProcessLastTarget has to undo that before another target is
 * taken.
 */
#include "editor/panels/trigger_property.h"

#include "editor/core/editor_manager.h"
#include "editor/panels/panel_kit.h"
#include "editor/touch/editor_utils.h"
#include "editor/touch/touch_object.h"
#include "level/level_object_data.h"
#include "platform/engine/game_object.h"
#include "platform/ui/text_field.h"
#include "play/motion/move_object_trigger.h"

namespace umb {

TriggerProperty* TriggerProperty::Build(Transform* column) {
  GameObject* s = PanelKit::Section(column, "TriggerProperty", 130);
  Transform* t = s->transform();
  auto* p = s->AddComponent<TriggerProperty>();
  PanelKit::Label(t, "TRIGGER AREA", {-60, 46}, {150, 26}, 16, false);
  PanelKit::Label(t, "Position", {-90, 10}, {100, 30}, 15);
  p->_posXField = PanelKit::Field(t, "TriggerPosX", {20, 10}, {70, 34});
  p->_posYField = PanelKit::Field(t, "TriggerPosY", {100, 10}, {70, 34});
  PanelKit::Label(t, "Size", {-90, -32}, {100, 30}, 15);
  p->_scaleXField = PanelKit::Field(t, "TriggerScaleX", {20, -32}, {70, 34});
  p->_scaleYField = PanelKit::Field(t, "TriggerScaleY", {100, -32}, {70, 34});
  p->_posXField->onEndEdit.AddListener([p](const std::string& v) { p->OnPosXChanged(v); });
  p->_posYField->onEndEdit.AddListener([p](const std::string& v) { p->OnPosYChanged(v); });
  p->_scaleXField->onEndEdit.AddListener([p](const std::string& v) { p->OnScaleXChanged(v); });
  p->_scaleYField->onEndEdit.AddListener([p](const std::string& v) { p->OnScaleYChanged(v); });
  return p;
}

void TriggerProperty::Initialization() {
  SetShown(false);
  _trigger = IsAlive(_target) ? _target->GetComponent<MoveObjectTrigger>() : nullptr;
  _moveComp = IsAlive(_target) ? _target->GetComponent<DragObject>() : nullptr;
  if (!_trigger || !_moveComp) return;
  _initialized = true;
  // The returned id is kept because ProcessLastTarget needs it to remove this listener, which
  // captures the panel.
  _listener = _moveComp->PositionEvent().AddListener([this](GameObject* o, Vec2 p) { OnPositionChanged(o, p); });
  // The fields are filled once by hand, since the subscription only reports later moves.
  OnPositionChanged(_target, _trigger->Position());
  OnScaleChanged(_target, _trigger->Scale().x, _trigger->Scale().y);
  SetShown(true);
}

void TriggerProperty::ProcessLastTarget(GameObject*) {
  // The old target may already be destroyed, so its drag object is checked before its event is
  // touched.
  if (IsAlive(_moveComp) && _listener) _moveComp->PositionEvent().RemoveListener(_listener);
  _listener = 0;
  _moveComp = nullptr;
  _trigger = nullptr;
}

void TriggerProperty::OnPositionChanged(GameObject*, Vec2 pos) {
  // Writing without notification keeps this refresh from coming back as a user's edit.
  _posXField->SetTextWithoutNotify(EditorUtils::FloatToString(pos.x));
  _posYField->SetTextWithoutNotify(EditorUtils::FloatToString(pos.y));
}

void TriggerProperty::OnScaleChanged(GameObject*, float scaleX, float scaleY) {
  _scaleXField->SetTextWithoutNotify(EditorUtils::FloatToString(scaleX));
  _scaleYField->SetTextWithoutNotify(EditorUtils::FloatToString(scaleY));
}

void TriggerProperty::SetArea(Vec2 pos, Vec2 scale) {
  if (!_initialized || !IsAlive(_trigger)) return;
  // An edit that ends on the same values stops here, so it neither touches the record nor reports
  // a change.
  if (pos == _trigger->Position() && scale == _trigger->Scale()) return;
  _trigger->SetPosition(pos);
  _trigger->SetScale(scale);
  // Without a manager or a matching record the live trigger still changes; only the record's copy
  // and the connector update are skipped.
  if (EditorManager* m = EditorManager::Instance())
    if (auto rec = m->FindRecordByTrigger(_target)) {
      rec->Move.TriggerPosition = pos;
      rec->Move.TriggerScale = scale;
      m->UpdateConnector();
    }
  if (_moveComp) _moveComp->NotifyPositionChanged();
  Changed();
}

void TriggerProperty::OnPosXChanged(const std::string& text) {
  if (!_initialized) return;
  // With the area at (2, 3), typing 5 into the X field passes (5, 3) and the old size; the other
  // three handlers work the same way.
  SetArea({EditorUtils::StringToFloat(text, 0), _trigger->Position().y}, _trigger->Scale());
}
void TriggerProperty::OnPosYChanged(const std::string& text) {
  if (!_initialized) return;
  SetArea({_trigger->Position().x, EditorUtils::StringToFloat(text, 0)}, _trigger->Scale());
}
void TriggerProperty::OnScaleXChanged(const std::string& text) {
  if (!_initialized) return;
  SetArea(_trigger->Position(), {EditorUtils::StringToFloat(text, 0), _trigger->Scale().y});
}
void TriggerProperty::OnScaleYChanged(const std::string& text) {
  if (!_initialized) return;
  SetArea(_trigger->Position(), {_trigger->Scale().x, EditorUtils::StringToFloat(text, 0)});
}

}  // namespace umb
