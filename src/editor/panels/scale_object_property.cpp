/*
 * Edits the scale of a scalable level object or a motion trigger, by typing or by dragging a scale
 * box. Typed text goes through Apply, which stores the new scale and reports the change. Dragging
 * writes only the two text fields here, and their change listeners lead to the same Apply. The
 * RESIZE and DONE buttons attach the box to the target and detach it.
 */
#include "editor/panels/scale_object_property.h"

#include "editor/core/editor_manager.h"
#include "editor/panels/panel_kit.h"
#include "editor/touch/editor_utils.h"
#include "editor/touch/touch_object.h"
#include "level/level_object_data.h"
#include "platform/engine/game_object.h"
#include "platform/ui/button.h"
#include "platform/ui/text_field.h"
#include "platform/ui/ui_style.h"
#include "play/motion/move_object_trigger.h"
#include "ui/audio/audio_manager.h"

namespace umb {

ScaleObjectProperty* ScaleObjectProperty::Build(Transform* column) {
  GameObject* s = PanelKit::Section(column, "ScaleObjectProperty", 96);
  auto* p = s->AddComponent<ScaleObjectProperty>();
  PanelKit::Label(s->transform(), "SCALE", {-60, 30}, {150, 26}, 16, false);
  PanelKit::Label(s->transform(), "X", {-126, -14}, {20, 30});
  PanelKit::Label(s->transform(), "Y", {-36, -14}, {20, 30});
  p->_scaleXText = PanelKit::Field(s->transform(), "ScaleX", {-80, -14}, {70, 36});
  p->_scaleYText = PanelKit::Field(s->transform(), "ScaleY", {10, -14}, {70, 36});
  // Follows each change of the text rather than the end of the edit, so typing 12 applies 1 first
  // and then 12.
  p->_scaleXText->onValueChanged.AddListener([p](const std::string& t) { p->OnScaleXValueChanged(t); });
  p->_scaleYText->onValueChanged.AddListener([p](const std::string& t) { p->OnScaleYValueChanged(t); });
  p->_btnEditScale = PanelKit::SmallButton(s->transform(), "EditScale", "RESIZE", {94, -14}, {82, 36}, UiStyle::kAccent, 14);
  p->_btnDoneScale = PanelKit::SmallButton(s->transform(), "DoneScale", "DONE", {94, -14}, {82, 36}, UiStyle::kAccentGood, 14);
  p->_btnEditScale->onClick.AddListener([p] { p->OnButtonScaleTouched(); });
  p->_btnDoneScale->onClick.AddListener([p] { p->OnButtonDoneScaleTouched(); });
  return p;
}

// A trigger has no level data here, so it is asked first; {1, 1} stands in when there is neither.
Vec2 ScaleObjectProperty::CurrentScale() const {
  if (_isTrigger) return _triggerObject->Scale();
  return _objectData ? _objectData->Scale : Vec2{1, 1};
}

void ScaleObjectProperty::Initialization() {
  LevelObjectBaseProperty::Initialization();
  _isTrigger = false;
  _triggerObject = nullptr;
  if (!IsAlive(_target)) return;
  // The trigger component counts only on a target without level data; otherwise Config.Scalable
  // decides.
  if (!_objectData && _target->GetComponent<TriggerTouchObject>()) {
    _triggerObject = _target->GetComponent<MoveObjectTrigger>();
    _isTrigger = _triggerObject != nullptr;
  }
  bool scalable = _isTrigger || (_objectData && _objectData->Config.Scalable);
  if (!scalable) {
    SetShown(false);
    _initialized = false;
    return;
  }
  _initialized = true;
  SetShown(true);
  Vec2 s = CurrentScale();
  _scaleXText->SetText(EditorUtils::FloatToString(s.x));
  _scaleYText->SetText(EditorUtils::FloatToString(s.y));
  // Each newly accepted target starts with the box detached and RESIZE showing, even if the former
  // one was left in resize mode.
  OnButtonDoneScaleTouched();
}

void ScaleObjectProperty::Apply(int axis, float value) {
  if (!_initialized || !IsAlive(_target)) return;
  Vec2 s = CurrentScale();
  // `v` refers into the local copy, so the whole pair is written back with the other axis
  // unchanged: {2, 3} with axis 0 and value 5 becomes {5, 3}.
  float& v = axis == 0 ? s.x : s.y;
  // An equal value ends here, before the scene is updated or a change is reported.
  if (v == value) return;
  v = value;
  // A trigger's scale goes to the live trigger and to the record of the object it starts; an
  // object's goes to its data, from which the scene object is then updated.
  if (_isTrigger) {
    _triggerObject->SetScale(s);
    if (EditorManager* m = EditorManager::Instance())
      if (auto rec = m->FindRecordByTrigger(_target)) rec->Move.TriggerScale = s;
  } else {
    _objectData->Scale = s;
    _objectData->UpdateSceneObject();
  }
  Changed();
}

void ScaleObjectProperty::OnScaleXValueChanged(const std::string& text) {
  Apply(0, EditorUtils::StringToFloat(text, 0));
}
void ScaleObjectProperty::OnScaleYValueChanged(const std::string& text) {
  Apply(1, EditorUtils::StringToFloat(text, 0));
}

void ScaleObjectProperty::OnButtonScaleTouched() {
  if (!_initialized) return;
  AudioManager::playSound(SoundType::CLICK);
  // The callback holds a pointer to this panel; OnButtonDoneScaleTouched passes null for both
  // target and callback to end the arrangement.
  if (EditorManager* m = EditorManager::Instance())
    m->SetScaleCompTarget(_target, [this](float x, float y) { OnObjectScaleChanged({x, y}); });
  PanelKit::Show(_btnEditScale->gameObject(), false);
  PanelKit::Show(_btnDoneScale->gameObject(), true);
}

// Tests no flag and plays no click, so Initialization can also use it as a plain reset.
void ScaleObjectProperty::OnButtonDoneScaleTouched() {
  if (EditorManager* m = EditorManager::Instance()) m->SetScaleCompTarget(nullptr, nullptr);
  PanelKit::Show(_btnEditScale->gameObject(), true);
  PanelKit::Show(_btnDoneScale->gameObject(), false);
}

void ScaleObjectProperty::OnObjectScaleChanged(Vec2 scale) {
  _scaleXText->SetText(EditorUtils::FloatToString(scale.x));
  _scaleYText->SetText(EditorUtils::FloatToString(scale.y));
}

}  // namespace umb
