/*
 * Builds and runs the window of one own level. The template wires each control to a handler, and
 * SetData then fills the controls from a copy of the level's record. Rename changes that copy and
 * tells the owner through a callback, while share and delete hide the window first and run the
 * owner's callback once it is gone. Edit needs no callback and starts the editor by the level's
 * data key.
 */
#include "editor/levels/my_level_info_dialog.h"

#include "core/global_data_manager.h"
#include "editor/core/editor_look.h"
#include "persistence/user_default.h"
#include "platform/engine/game_object.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"
#include "platform/ui/text_field.h"
#include "platform/ui/ui_factory.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_style.h"
#include "ui/audio/audio_manager.h"
#include "ui/dialogs/confirm_dialog.h"
#include "ui/dialogs/dialog_manager.h"
#include "ui/dialogs/ui_builder.h"
#include "ui/dialogs/ui_icons.h"

namespace umb {

MyLevelInfoDialog* MyLevelInfoDialog::ShowDialog() {
  auto* d = DialogManager::GetOrCreate().CreateDialog<MyLevelInfoDialog>(kTemplatePath);
  if (d) d->Show();
  return d;
}

// Builds the window once with placeholder contents. The listeners capture the dialog component,
// which sits on the root above the controls they belong to.
GameObject* MyLevelInfoDialog::BuildTemplate(Transform* parent) {
  GameObject* root = UiBuilder::Centered("MyLevelInfoDialog", parent, {0, 0}, {660, 420});
  UiBuilder::DressPanel(root, {0.20f, 0.82f, 1.0f, 0.55f});
  // Zero scale in x and y keeps the new window invisible until it is scaled up.
  root->transform()->setLocalScale({0, 0, 1});
  auto* d = root->AddComponent<MyLevelInfoDialog>();
  Transform* t = root->transform();

  d->_levelNameField = UiFactory::CreateTextField(t, "Untitled", {380, 56}, "LevelName");
  d->_levelNameField->GetComponent<RectTransform>()->anchoredPosition = {-70, 124};
  d->_levelNameField->characterLimit = 24;
  d->_levelNameField->onEndEdit.AddListener([d](const std::string& s) { d->OnEnterNameFinished(s); });
  Button* rename = UiBuilder::TextButton("RenameButton", t, {196, 124}, {130, 56}, "RENAME", EditorLook::kViolet, 22);
  rename->onClick.AddListener([d] { d->OnButtonRenameTouched(); });
  d->_changeNameBtn = rename->gameObject();

  // The star and the ring share one spot, so only one may be active at a time; SetData switches
  // them as a pair.
  GameObject* yes = UiBuilder::Centered("Verified", t, {-250, 66}, {34, 34});
  UiBuilder::AddImage(yes, UiIcons::Star(), EditorLook::kGold);
  GameObject* no = UiBuilder::Centered("NotVerified", t, {-250, 66}, {30, 30});
  UiBuilder::AddImage(no, UiIcons::Ring(), UiStyle::kTextDim);
  d->_verifyObject = yes;
  d->_noVerifyObject = no;
  GameObject* id = UiBuilder::Centered("OnlineId", t, {20, 66}, {500, 34});
  d->_onlineIdText = UiBuilder::AddText(id, "ID: N/A", 22, UiStyle::kTextDim, TextAlignH::Left, TextAlignV::Middle);
  GameObject* date = UiBuilder::Centered("Dates", t, {0, 4}, {540, 70});
  d->_dateText = UiBuilder::AddText(date, "", 22, UiStyle::kText, TextAlignH::Center, TextAlignV::Middle);

  Button* edit = UiBuilder::TextButton("EditButton", t, {-150, -110}, {240, 72}, "EDIT", EditorLook::kGreen, 30);
  edit->onClick.AddListener([d] { d->OnButtonEditTouched(); });
  Button* share = UiBuilder::TextButton("ShareButton", t, {0, -110}, {180, 72}, "SHARE", EditorLook::kCyan, 28);
  share->onClick.AddListener([d] { d->OnButtonShareTouched(); });
  d->_shareBtn = share->gameObject();
  // Hidden until OnShareCallback is given a non-empty function.
  share->gameObject()->SetActive(false);
  Button* del = UiBuilder::TextButton("DeleteButton", t, {150, -110}, {240, 72}, "DELETE",
                                      ConfirmDialog::ColorOf(ConfirmDialog::ButtonColor::RED), 30);
  del->onClick.AddListener([d] { d->OnButtonDeleteTouched(); });
  Button* close = UiBuilder::IconButton("ButtonClose", t, {1, 1}, {-14, -14}, 52, UiIcons::Close(), UiStyle::kText);
  close->onClick.AddListener([d] { d->OnButtonCloseTouched(); });
  return root;
}

// An empty function takes the button away again and restores the wide two-button layout, so this
// may be called repeatedly.
void MyLevelInfoDialog::OnShareCallback(std::function<void()> cb) {
  _shareCallback = std::move(cb);
  // Edit and delete move aside for the share button when there is one.
  bool share = static_cast<bool>(_shareCallback);
  if (IsAlive(_shareBtn)) _shareBtn->SetActive(share);
  for (const char* name : {"EditButton", "DeleteButton"})
    if (Transform* b = transform()->Find(name))
      if (auto* rt = b->gameObject()->GetComponent<RectTransform>()) {
        float side = std::string(name) == "EditButton" ? -1.0f : 1.0f;
        // With SHARE, buttons 180 wide centred at -205, 0 and 205 leave gaps of 205 - 180 = 25.
        // Without it, two 240 wide at -150 and 150 leave 300 - 240 = 60.
        rt->anchoredPosition = {side * (share ? 205.0f : 150.0f), -110};
        rt->sizeDelta = {share ? 180.0f : 240.0f, 72};
      }
}

// Call it before the buttons are used: edit, share and a finished name do nothing without a
// record.
void MyLevelInfoDialog::SetData(const MyLevelModel& data) {
  _model = data;
  // Filling the field from code must not look like the player's typing, so its listeners are not
  // notified.
  _levelNameField->SetTextWithoutNotify(data.Name);
  bool verified = UserDefault::IsEditorLevelVerify(data.DataKey);
  _verifyObject->SetActive(verified);
  _noVerifyObject->SetActive(!verified);
  // An online id means the level has been shared, which locks both the name field and the rename
  // button.
  bool editable = data.OnlineLevelId.empty();
  _changeNameBtn->SetActive(editable);
  _levelNameField->interactable = editable;
  _dateText->text = "Created: " + MyLevelModel::DateText(data.CreatedTime) +
                    "\nUpdated: " + MyLevelModel::DateText(data.UpdatedTime);
  _onlineIdText->text = data.OnlineLevelId.empty() ? "ID: N/A" : "ID: " + data.OnlineLevelId;
}

void MyLevelInfoDialog::OnButtonEditTouched() {
  AudioManager::playSound(SoundType::CLICK);
  if (!_model) return;
  Hide();
  GlobalDataManager::Instance().DoEditLevel(_model->DataKey);
}

void MyLevelInfoDialog::OnButtonShareTouched() {
  AudioManager::playSound(SoundType::CLICK);
  if (!_model) return;
  // The name is checked before the verified mark, so a level failing both shows just the name
  // notice. The window stays open after either.
  if (_model->Name.empty()) {
    ConfirmDialog::ShowNotice("Please change your level name before sharing it to everyone");
    return;
  }
  if (!UserDefault::IsEditorLevelVerify(_model->DataKey)) {
    ConfirmDialog::ShowNotice("You have to complete this level before sharing it to everyone!");
    return;
  }
  // The callback is copied into the hide listener, which therefore needs nothing from this dialog
  // when it runs. It is registered before Hide so that the end of the hiding can't be missed.
  auto cb = _shareCallback;
  OnDialogDidHide([cb] {
    if (cb) cb();
  });
  Hide();
}

void MyLevelInfoDialog::OnButtonDeleteTouched() {
  AudioManager::playSound(SoundType::CLICK);
  // Same order as for sharing: the owner deletes only after the window has gone.
  auto cb = _deleteCallback;
  OnDialogDidHide([cb] {
    if (cb) cb();
  });
  Hide();
}

void MyLevelInfoDialog::OnButtonRenameTouched() {
  AudioManager::playSound(SoundType::CLICK);
  // This only puts the cursor in the field; the new name arrives through OnEnterNameFinished when
  // editing ends.
  _levelNameField->ActivateInputField();
}

void MyLevelInfoDialog::OnButtonCloseTouched() {
  AudioManager::playSound(SoundType::CLICK);
  Hide();
}

void MyLevelInfoDialog::OnEnterNameFinished(const std::string& text) {
  // Ending the edit with the same text is no rename. An empty text is accepted here and stopped
  // only when the level is to be shared.
  if (!_model || text == _model->Name) return;
  // The callback carries no arguments, so the copy is updated first and the owner can read the new
  // name from GetData().
  _model->Name = text;
  if (_renameCallback) _renameCallback();
}

}  // namespace umb
