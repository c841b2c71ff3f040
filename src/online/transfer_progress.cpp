/*
 * Puts a level transfer's progress window on screen, finds it again as the top dialog, and wires a
 * cancel button to the transfer.
 */
#include "online/transfer_progress.h"

#include "platform/engine/game_object.h"
#include "platform/ui/button.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_style.h"
#include "ui/audio/audio_manager.h"
#include "ui/dialogs/dialog_manager.h"
#include "ui/dialogs/progress_dialog.h"
#include "ui/dialogs/ui_builder.h"

namespace umb {

namespace {
constexpr float kCancelRoom = 100;
}  // namespace

ProgressDialog* TransferProgress::Show(const std::string& text) {
  ProgressDialog* progress = ProgressDialog::ShowDialog();
  if (progress) progress->SetLoadingText(text);
  return progress;
}

void TransferProgress::OfferCancel(ProgressDialog* progress, const LevelTransferPtr& transfer) {
  // A transfer can have ended before its handle reaches the caller, as with a refused file name,
  // and then there is nothing left to cancel.
  if (!progress || !transfer || transfer->IsFinished()) return;
  if (auto* rt = progress->GetComponent<RectTransform>()) rt->sizeDelta.y += kCancelRoom;
  Button* cancel = UiBuilder::TextButton("ButtonCancel", progress->transform(), {0, -130}, {200, 60}, "CANCEL",
                                         UiStyle::kAccentBad, 24);
  // The listener shares ownership, so the transfer stays valid for as long as the button can be
  // pressed.
  cancel->onClick.AddListener([transfer] {
    AudioManager::playSound(SoundType::CLICK);
    transfer->Cancel();
  });
}

ProgressDialog* TransferProgress::Top() {
  DialogManager* dm = DialogManager::Instance();
  return dm ? dynamic_cast<ProgressDialog*>(dm->Top()) : nullptr;
}

}  // namespace umb
