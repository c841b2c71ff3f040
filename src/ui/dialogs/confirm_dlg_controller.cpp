/*
 * Opens a question window as soon as it starts, holds the time scale while it is up, and tears
 * down its object tree on closing. Message, type and flags must be filled in before Start, which
 * copies them into the parts and saves the time scale. The four button handlers and the back key
 * all meet in Close, whose finish step restores time, reports the result and destroys the root.
 */
#include "ui/dialogs/confirm_dlg_controller.h"

#include "platform/engine/game_object.h"
#include "platform/engine/time.h"
#include "platform/input/input.h"
#include "platform/tween/tweens.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "ui/audio/audio_manager.h"
#include "ui/dialogs/loading_dialog_controller.h"

namespace umb {

Rgba ConfirmDlgController::ColorOf(int color) {
  switch (color) {
    case 0: return {1, 0.5529412f, 0.5529412f, 1};
    case 1: return {0.5529412f, 1, 0.627451f, 1};
    case 2: return {1, 1, 0.627451f, 1};
    default: return {1, 1, 1, 1};
  }
}

namespace {
void SetCaption(GameObject* button, const std::string& text) {
  if (NotDestroyed(button))
    if (Text* t = button->GetComponentInChildren<Text>(true)) t->SetText(text);
}
void SetTint(GameObject* button, int color) {
  if (NotDestroyed(button))
    if (Image* img = button->GetComponentInChildren<Image>(true)) img->color = ConfirmDlgController::ColorOf(color);
}
}  // namespace

void ConfirmDlgController::SetLeftButtonText(const std::string& text) { SetCaption(buttonNo, text); }
void ConfirmDlgController::SetRightButtonText(const std::string& text) { SetCaption(buttonYes, text); }
void ConfirmDlgController::SetMessageFontSize(float size) {
  if (messageText) messageText->fontSize = size;
}
void ConfirmDlgController::SetLeftButtonColor(int color) { SetTint(buttonNo, color); }
void ConfirmDlgController::SetRightButtonColor(int color) { SetTint(buttonYes, color); }
void ConfirmDlgController::SetCenterButtonColor(int color) { SetTint(buttonOK, color); }

// Counted from Awake to OnDestroy, so a window that is still shrinking counts as live.
void ConfirmDlgController::Awake() { ++s_live; }
void ConfirmDlgController::OnDestroy() {
  --s_live;
  if (_tween) _tween->Drop();
}

void ConfirmDlgController::Start() {
  if (messageText) messageText->SetText(_message);
  bool confirm = _dialogType == DialogType::Confirm;
  if (IsAlive(buttonYes)) buttonYes->SetActive(confirm);
  if (IsAlive(buttonNo)) buttonNo->SetActive(confirm);
  if (IsAlive(buttonOK)) buttonOK->SetActive(!confirm);
  if (IsAlive(buttonClose)) buttonClose->SetActive(_closeButtonEnabled);
  lastTimeScale = Time::timeScale();
  // Ignoring the time scale sets it to 1 rather than leaving it: opened at 0.5, the game runs at 1
  // until closing puts 0.5 back.
  Time::setTimeScale(_ignoreTimeScale ? 1.0f : 0.0f);
  if (IsAlive(blackScreen)) blackScreen->SetActive(true);
  if (!IsAlive(dialog)) return;
  Transform* t = dialog->transform();
  _tween = Tweens::FromTo<Vec3>([t](const Vec3& s) { t->setLocalScale(s); }, Vec3{0, 0, 1}, Vec3{1, 1, 1}, 0.3f)
               ->SetEase(Ease::OutBack)
               ->SetUnscaled()
               ->SetTarget(static_cast<const Component*>(this));
}

void ConfirmDlgController::Update() {
  // A live loading window takes precedence, so the back key does nothing here until it is gone.
  if (Input::backKeyPressed() && LoadingDialogController::LiveCount() == 0) OnButtonCloseTouched();
}

void ConfirmDlgController::Close(int result) {
  if (_closing) return;
  _closing = true;
  AudioManager::playSound(SoundType::CLICK);
  GameObject* root = gameObject()->transform()->root()->gameObject();
  auto finish = [this, root, result] {
    // Restored before the callback, so a time scale that the callback sets is kept.
    Time::setTimeScale(lastTimeScale);
    // A result of 1 passes true, 0 passes false and -1 skips the callback.
    if (result >= 0 && _callback) _callback(result == 1);
    Destroy(root);
  };
  // With no panel to shrink there is no animation to wait for, so the close completes at once.
  if (!IsAlive(dialog)) {
    finish();
    return;
  }
  Transform* t = dialog->transform();
  if (_tween) _tween->Kill();
  _tween = Tweens::FromTo<Vec3>([t](const Vec3& s) { t->setLocalScale(s); }, t->localScale(), Vec3{0, 0, 1}, 0.3f)
               ->SetEase(Ease::InBack)
               ->SetUnscaled()
               ->SetTarget(static_cast<const Component*>(this))
               ->OnComplete(finish);
}

void ConfirmDlgController::OnButtonYesTouched() { Close(1); }
void ConfirmDlgController::OnButtonNoTouched() { Close(0); }
// OK answers false, as No does.
void ConfirmDlgController::OnButtonOKTouched() { Close(0); }
void ConfirmDlgController::OnButtonCloseTouched() { Close(-1); }

}  // namespace umb
