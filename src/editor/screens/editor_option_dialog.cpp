/*
 * Builds and runs the editor's settings window. BuildTemplate lays out the controls and ties each
 * to a handler, ShowDialog asks the dialog manager for the dialog by its template path, and Start
 * fills in the current values from the editor manager. The save and exit handlers share the
 * manager's Dirty flag: saving clears it, and leaving asks a question only while it is set.
 * Handlers look the manager up again at each press and cope with its absence.
 */
#include "editor/screens/editor_option_dialog.h"

#include "core/game_config.h"
#include "core/scene_manager.h"
#include "editor/core/editor_look.h"
#include "editor/core/editor_manager.h"
#include "editor/screens/level_editor.h"
#include "platform/engine/game_object.h"
#include "platform/ui/button.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/switch.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_factory.h"
#include "platform/ui/ui_style.h"
#include "ui/audio/audio_manager.h"
#include "ui/dialogs/confirm_dialog.h"
#include "ui/dialogs/dialog_manager.h"
#include "ui/dialogs/ui_builder.h"
#include "ui/dialogs/ui_icons.h"

namespace umb {

EditorOptionDialog* EditorOptionDialog::ShowDialog() {
  auto* d = DialogManager::GetOrCreate().CreateDialog<EditorOptionDialog>(kTemplatePath);
  if (d) d->Show();
  return d;
}

GameObject* EditorOptionDialog::BuildTemplate(Transform* parent) {
  GameObject* root = UiBuilder::Centered("EditorOptionDialog", parent, {0, 0}, {560, 470});
  UiBuilder::DressPanel(root, {0.20f, 0.82f, 1.0f, 0.55f});
  // The window starts at zero scale, so it can't be seen until its scale is raised.
  root->transform()->setLocalScale({0, 0, 1});
  auto* d = root->AddComponent<EditorOptionDialog>();
  Transform* t = root->transform();
  GameObject* title = UiBuilder::Centered("Title", t, {0, 190}, {400, 50});
  UiBuilder::AddText(title, "SETTINGS", 34, UiStyle::kText, TextAlignH::Center, TextAlignV::Middle, true);
  GameObject* grid = UiBuilder::Centered("GridLabel", t, {-70, 126}, {300, 40});
  UiBuilder::AddText(grid, "Show grid", 26, UiStyle::kText, TextAlignH::Left, TextAlignV::Middle);
  d->_showGridToggle = UiFactory::CreateSwitch(t, {76, 40}, "GridSwitch");
  d->_showGridToggle->GetComponent<RectTransform>()->anchoredPosition = {150, 126};
  d->_showGridToggle->onValueChanged.AddListener([d](bool v) { d->OnToggleShowGridChanged(v); });
  GameObject* count = UiBuilder::Centered("MapObjectCount", t, {0, 74}, {480, 36});
  d->_mapObjectText = UiBuilder::AddText(count, "", 22, UiStyle::kTextDim, TextAlignH::Center, TextAlignV::Middle);

  Button* save = UiBuilder::TextButton("SaveButton", t, {-128, 4}, {236, 68}, "SAVE", EditorLook::kCyan, 28);
  save->onClick.AddListener([d] { d->OnButtonSaveTouched(); });
  Button* play = UiBuilder::TextButton("SaveAndPlayButton", t, {128, 4}, {236, 68}, "SAVE & PLAY", EditorLook::kGreen, 26);
  play->onClick.AddListener([d] { d->OnButtonSaveAndPlayTouched(); });
  Button* resume = UiBuilder::TextButton("ResumeButton", t, {-128, -86}, {236, 68}, "RESUME", EditorLook::kViolet, 28);
  resume->onClick.AddListener([d] { d->OnButtonResumeTouched(); });
  Button* exit = UiBuilder::TextButton("ExitButton", t, {128, -86}, {236, 68}, "EXIT",
                                       ConfirmDialog::ColorOf(ConfirmDialog::ButtonColor::RED), 28);
  exit->onClick.AddListener([d] { d->OnButtonExitTouched(); });
  GameObject* hint = UiBuilder::Centered("Keys", t, {0, -172}, {500, 30});
  UiBuilder::AddText(hint, "Ctrl+Z undo  \xC2\xB7  Ctrl+Y redo  \xC2\xB7  1-3 tools  \xC2\xB7  Del delete", 16,
                     UiStyle::kTextDim, TextAlignH::Center, TextAlignV::Middle);
  return root;
}

void EditorOptionDialog::Start() {
  EditorManager* m = EditorManager::Instance();
  // Set without notification, because showing the stored state must not run the toggle handler,
  // which would play a click and write the value back. With no manager the switch shows off.
  if (_showGridToggle) _showGridToggle->SetIsOnWithoutNotify(m && m->ShowGrid());
  // Without a manager the count reads 0; the limit comes from a static method and needs no
  // instance.
  if (_mapObjectText)
    _mapObjectText->text = "Map Object Count: " + std::to_string(m ? m->GetMapArea() : 0) + "/" +
                           std::to_string(EditorManager::GetMapLimit());
}

void EditorOptionDialog::OnToggleShowGridChanged(bool val) {
  AudioManager::playSound(SoundType::CLICK);
  if (EditorManager* m = EditorManager::Instance()) m->SetShowGrid(val);
}

void EditorOptionDialog::OnButtonResumeTouched() {
  AudioManager::playSound(SoundType::CLICK);
  Hide();
}

void EditorOptionDialog::OnButtonSaveTouched() {
  AudioManager::playSound(SoundType::CLICK);
  EditorManager* m = EditorManager::Instance();
  if (!m) return;
  m->Save();
  ConfirmDialog::ShowNotice("Your level is saved!");
  // With the flag down, pressing Exit leaves without the save question until something sets it
  // again.
  m->Dirty = false;
}

void EditorOptionDialog::OnButtonSaveAndPlayTouched() {
  AudioManager::playSound(SoundType::CLICK);
  Hide();
  LevelEditor::SaveAndPlay();
  if (EditorManager* m = EditorManager::Instance()) m->Dirty = false;  // saved either way
}

void EditorOptionDialog::Exit() {
  Hide();
  SceneManager::Instance().loadScene(GameConfig::SCENE_EDIT_LEVEL_LIST);
}

void EditorOptionDialog::OnButtonExitTouched() {
  AudioManager::playSound(SoundType::CLICK);
  EditorManager* m = EditorManager::Instance();
  // With no unsaved changes, or no manager to save them with, there is nothing to ask, so the
  // dialog leaves at once.
  if (!m || !m->Dirty) return Exit();
  ConfirmDialog* q = ConfirmDialog::ShowConfirm("Do you want to save your changes before exit?");
  if (!q) return;
  // The answer comes later, when this dialog may be gone, so the callback carries a Ref and tests
  // it before it uses the dialog.
  Ref self = this;
  q->SetResultCallback([this, self](bool yes) {
    if (!yes || !IsAlive(self)) return;
    // The manager is looked up again rather than captured, because the pointer from the time of
    // the press may be stale when the answer comes.
    if (EditorManager* mgr = EditorManager::Instance()) {
      mgr->Save();
      mgr->Dirty = false;
    }
    Exit();
  });
}

}  // namespace umb
