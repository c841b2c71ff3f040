/*
 * Builds and fills one row of the own-level list. Build creates the controls and returns the row's
 * component, and SetData gives it a copy of a level's record with its place in the list. Pressing
 * VIEW sends that place, not the record, to the listeners of the view event. The online state line
 * is set separately and doesn't depend on the record.
 */
#include "editor/levels/my_level_item_object.h"

#include "editor/core/editor_look.h"
#include "persistence/user_default.h"
#include "platform/engine/game_object.h"
#include "platform/ui/button.h"
#include "platform/ui/layout_element.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_style.h"
#include "ui/audio/audio_manager.h"
#include "ui/dialogs/ui_builder.h"
#include "ui/dialogs/ui_icons.h"

namespace umb {

MyLevelItemObject* MyLevelItemObject::Build(Transform* parent) {
  GameObject* row = UiBuilder::Centered("MyLevelItem", parent, {0, 0}, {720, 84});
  UiBuilder::DressPanel(row, {0.2f, 0.82f, 1.0f, 0.3f});
  // The preferred size repeats the row's own 720 by 84, for a parent that lays out its children by
  // their layout elements.
  auto* le = row->AddComponent<LayoutElement>();
  le->preferredHeight = 84;
  le->preferredWidth = 720;
  auto* item = row->AddComponent<MyLevelItemObject>();
  Transform* t = row->transform();
  GameObject* name = UiBuilder::Centered("Name", t, {-50, 20}, {460, 34});
  item->_levelName = UiBuilder::AddText(name, "", 26, UiStyle::kText, TextAlignH::Left, TextAlignV::Middle, true);
  GameObject* time = UiBuilder::Centered("Time", t, {-50, -7}, {460, 22});
  item->_timeText = UiBuilder::AddText(time, "", 16, UiStyle::kTextDim, TextAlignH::Left, TextAlignV::Middle);
  GameObject* online = UiBuilder::Centered("Online", t, {-50, -29}, {460, 22});
  item->_onlineText = UiBuilder::AddText(online, "", 16, EditorLook::kGreen, TextAlignH::Left, TextAlignV::Middle, true);
  GameObject* yes = UiBuilder::Centered("Verified", t, {-322, 0}, {38, 38});
  UiBuilder::AddImage(yes, UiIcons::Star(), EditorLook::kGold);
  GameObject* no = UiBuilder::Centered("NotVerified", t, {-322, 0}, {34, 34});
  UiBuilder::AddImage(no, UiIcons::Ring(), UiStyle::kTextDim);
  item->_verifyObject = yes;
  item->_noVerifyObject = no;
  Button* view = EditorLook::GlassButton(t, "ViewButton", "VIEW", {270, 0}, {140, 56}, EditorLook::kCyan, nullptr, 24);
  view->navigable = false;
  view->onClick.AddListener([item] { item->OnButtonViewTouched(); });
  return item;
}

// The index is stored as given, so rows need new data whenever the list's order changes, or VIEW
// would report an old place.
void MyLevelItemObject::SetData(const MyLevelModel& model, int index) {
  _model = model;
  _index = index;
  UpdateUi();
}

// SetData leaves this line alone: a row reused for another level keeps the old text and colour
// until this is called again.
void MyLevelItemObject::SetOnlineState(const std::string& text, bool bad) {
  if (!_onlineText) return;
  _onlineText->text = text;
  _onlineText->color = bad ? Rgba{1.0f, 0.45f, 0.42f, 1} : EditorLook::kGreen;
}

void MyLevelItemObject::UpdateUi() {
  if (!_model) return;
  // "Untitled" is for display only; the record's name stays empty.
  _levelName->text = _model->Name.empty() ? "Untitled" : _model->Name;
  _timeText->text = "Created: " + MyLevelModel::DateText(_model->CreatedTime) +
                    "     Updated: " + MyLevelModel::DateText(_model->UpdatedTime);
  // The mark comes from UserDefault, not from the record, and is read only here, so a later change
  // shows after the next SetData.
  bool verified = UserDefault::IsEditorLevelVerify(_model->DataKey);
  _verifyObject->SetActive(verified);
  _noVerifyObject->SetActive(!verified);
}

void MyLevelItemObject::OnButtonViewTouched() {
  AudioManager::playSound(SoundType::CLICK);
  // Before SetData the press only clicks, so listeners aren't sent the initial index of -1.
  if (_model) _viewEvent.Invoke(_index);
}

}  // namespace umb
