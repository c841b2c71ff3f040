/*
 * Sends a report about a level and remembers on this device that it was made. A button passes its
 * reason key to Report, which blocks further taps, asks the server and hides the dialog without
 * waiting. The answer is handled by a lambda that holds copies instead of the dialog, and an empty
 * refusal means success. Success stores a flag per level, which IsReported reads back.
 */
#include "online/report_level_dialog.h"

#include "core/flow_services.h"
#include "online/function_manager.h"
#include "persistence/user_default.h"
#include "platform/engine/game_object.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_style.h"
#include "ui/audio/audio_manager.h"
#include "ui/dialogs/confirm_dialog.h"
#include "ui/dialogs/dialog_manager.h"
#include "ui/dialogs/ui_builder.h"
#include "ui/dialogs/ui_icons.h"

namespace umb {

ReportLevelDialog* ReportLevelDialog::ShowDialog(const std::string& levelId) {
  auto* d = DialogManager::GetOrCreate().CreateDialog<ReportLevelDialog>(kTemplatePath);
  if (!d) return nullptr;
  d->_levelId = levelId;
  d->Show();
  return d;
}

bool ReportLevelDialog::IsReported(const std::string& levelId) {
  // The key is the prefix followed by the id: level "abc" is looked up under "rp_abc".
  return UserDefault::GetBool(std::string(kReportedKey) + levelId, false, false);
}

void ReportLevelDialog::Report(const std::string& reason) {
  AudioManager::playSound(SoundType::CLICK);
  // A second tap, or a tap while the window is hiding, plays the click but sends nothing.
  if (_sent || isHiding()) return;
  _sent = true;
  // The lambda copies the id and `_onReported`, so a callback set after Report() isn't called.
  std::string id = _levelId;
  // The answer usually comes after this dialog has hidden: whoever waits for it is told then.
  FunctionManager::Instance().ReportLevel(id, reason, [id, done = _onReported](const std::string& refusal) {
    // A refusal containing "already" is handled like a success: the server has the report, so the
    // flag is stored here as well. The test depends on the wording of the server's text.
    if (refusal.empty() || refusal.find("already") != std::string::npos) {
      UserDefault::SetBool(std::string(kReportedKey) + id, true, false);
      if (done) done();
      FlowServices::Installed().ShowToast(refusal.empty() ? kThanks : "You have reported this level already");
      return;
    }
    // Nothing is stored on this path, so the level can be reported again from a new dialog.
    ConfirmDialog::ShowNotice(refusal.find("game-services account") != std::string::npos ? std::string(kSignIn) : refusal);
  });
  Hide();
}

void ReportLevelDialog::OnButtonCloseTouched() {
  AudioManager::playSound(SoundType::CLICK);
  Hide();
}

GameObject* ReportLevelDialog::BuildTemplate(Transform* parent) {
  GameObject* root = UiBuilder::Centered("ReportLevelDialog", parent, {0, 0}, {640, 440});
  UiBuilder::DressPanel(root, {1.0f, 0.42f, 0.42f, 0.45f});
  root->transform()->setLocalScale({0, 0, 1});
  auto* d = root->AddComponent<ReportLevelDialog>();
  Transform* t = root->transform();
  GameObject* title = UiBuilder::Centered("Title", t, {0, 160}, {560, 50});
  UiBuilder::AddText(title, "REPORT THIS LEVEL", 34, UiStyle::kText, TextAlignH::Center, TextAlignV::Middle, true);
  GameObject* hint = UiBuilder::Centered("Hint", t, {0, 112}, {560, 32});
  UiBuilder::AddText(hint, "What is wrong with it?", 20, UiStyle::kTextDim, TextAlignH::Center, TextAlignV::Middle);
  struct Reason {
    const char* name;
    const char* caption;
    Vec2 at;
  };
  const Reason reasons[] = {{"offensive_name", "OFFENSIVE NAME", {-140, 30}},
                            {"impossible", "IMPOSSIBLE", {140, 30}},
                            {"broken", "BROKEN", {-140, -60}},
                            {"other", "OTHER", {140, -60}}};
  for (const Reason& r : reasons) {
    // The listener keeps its own copy, since `r` and the array end with this function while the
    // button lives on.
    std::string reason = r.name;
    Button* b = UiBuilder::TextButton(std::string("Button_") + r.name, t, r.at, {250, 70}, r.caption,
                                      UiStyle::kAccentBad, 24);
    b->onClick.AddListener([d, reason] { d->Report(reason); });
  }
  GameObject* note = UiBuilder::Centered("Note", t, {0, -150}, {560, 50});
  UiBuilder::AddText(note, "A level many players report is hidden until a moderator has looked at it.", 17,
                     UiStyle::kTextDim, TextAlignH::Center, TextAlignV::Middle);
  Button* close = UiBuilder::IconButton("ButtonClose", t, {1, 1}, {-14, -14}, 52, UiIcons::Close(), UiStyle::kText);
  close->onClick.AddListener([d] { d->OnButtonCloseTouched(); });
  return root;
}

}  // namespace umb
