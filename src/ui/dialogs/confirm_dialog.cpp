/*
 * Runs a modal question or notice from template to answer. BuildTemplate makes the objects and
 * wires the buttons; the two Show helpers create an instance through the dialog manager, fill in
 * message and type, then open it. Yes, No and OK go through Answer, which puts the result in the
 * base class's did-hide slot and starts hiding, so the result callback waits for the closing
 * animation. The close button hides without a result.
 */
#include "ui/dialogs/confirm_dialog.h"

#include "platform/engine/game_object.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_style.h"
#include "ui/audio/audio_manager.h"
#include "ui/dialogs/dialog_manager.h"
#include "ui/dialogs/ui_builder.h"
#include "ui/dialogs/ui_icons.h"

namespace umb {

Rgba ConfirmDialog::ColorOf(ButtonColor color) {
  switch (color) {
    case ButtonColor::RED: return {255 / 255.0f, 141 / 255.0f, 141 / 255.0f, 1};
    case ButtonColor::GREEN: return {141 / 255.0f, 255 / 255.0f, 160 / 255.0f, 1};
    case ButtonColor::YELLOW: return {255 / 255.0f, 255 / 255.0f, 160 / 255.0f, 1};
  }
  return {1, 1, 1, 1};
}

ConfirmDialog* ConfirmDialog::Create() { return DialogManager::GetOrCreate().CreateDialog<ConfirmDialog>(kTemplatePath); }

ConfirmDialog* ConfirmDialog::ShowNotice(const std::string& message) {
  ConfirmDialog* d = Create();
  if (!d) return nullptr;
  d->SetMessage(message);
  d->SetType(DialogType::Notice);
  d->Show();
  return d;
}

ConfirmDialog* ConfirmDialog::ShowConfirm(const std::string& message) {
  ConfirmDialog* d = Create();
  if (!d) return nullptr;
  d->SetMessage(message);
  d->SetType(DialogType::Confirm);
  d->Show();
  return d;
}

const std::string& ConfirmDialog::Message() const {
  // The return type is a reference, so the fallback must outlive the call; hence a static string.
  static const std::string kEmpty;
  return _messageText ? _messageText->text : kEmpty;
}

void ConfirmDialog::SetMessage(const std::string& message) {
  if (_messageText) _messageText->SetText(message);
}

void ConfirmDialog::SetType(DialogType type) {
  _dialogType = type;
  ApplyType();
}

// Yes and No share one state and OK has the opposite, so the two sets are never shown together.
void ConfirmDialog::ApplyType() {
  bool confirm = _dialogType == DialogType::Confirm;
  if (_buttonYes) _buttonYes->SetActive(confirm);
  if (_buttonNo) _buttonNo->SetActive(confirm);
  if (_buttonOK) _buttonOK->SetActive(!confirm);
}

ConfirmDialog* ConfirmDialog::SetResultCallback(ResultCallback callback) {
  _callback = std::move(callback);
  return this;
}

void ConfirmDialog::SetButtonText(GameObject* button, const std::string& text) {
  if (!button) return;
  if (Text* t = button->GetComponentInChildren<Text>(true)) t->SetText(text);
}

void ConfirmDialog::SetButtonColor(GameObject* button, ButtonColor color) {
  if (!button) return;
  if (Image* img = button->GetComponentInChildren<Image>(true)) img->color = ColorOf(color);
}

void ConfirmDialog::SetLeftButtonText(const std::string& text) { SetButtonText(_buttonNo, text); }
void ConfirmDialog::SetRightButtonText(const std::string& text) { SetButtonText(_buttonYes, text); }
void ConfirmDialog::SetLeftButtonColor(ButtonColor color) { SetButtonColor(_buttonNo, color); }
void ConfirmDialog::SetRightButtonColor(ButtonColor color) { SetButtonColor(_buttonYes, color); }
void ConfirmDialog::SetCenterButtonColor(ButtonColor color) { SetButtonColor(_buttonOK, color); }

void ConfirmDialog::SetMessageFontSize(float size) {
  if (!_messageText) return;
  _messageText->fontSize = size;
  // The minimum follows at half the size: 30 gives 15.
  _messageText->minFontSize = size * 0.5f;
}

void ConfirmDialog::SetButtonCloseEnabled(bool val) {
  // Remembered because Start applies the flag again; a change made to the object alone before
  // Start would be undone there.
  _btnCloseVisible = val;
  if (_buttonClose) _buttonClose->SetActive(val);
}

void ConfirmDialog::Start() {
  if (_buttonClose) _buttonClose->SetActive(_btnCloseVisible);
}

void ConfirmDialog::Answer(bool result) {
  // A second press during the closing animation must neither replace the pending result nor click
  // again.
  if (_hiding) return;
  AudioManager::playSound(SoundType::CLICK);
  // The base class holds one did-hide callback, so this replaces one the caller set earlier. It
  // must be in place before Hide, whose completion reads it.
  OnDialogDidHide([this, result] {
    if (_callback) _callback(result);
  });
  Hide();
}

void ConfirmDialog::OnButtonYesTouched() { Answer(true); }
void ConfirmDialog::OnButtonNoTouched() { Answer(false); }
// OK reports false just as No does, so a notice's callback learns that the window closed, not that
// the player agreed.
void ConfirmDialog::OnButtonOKTouched() { Answer(false); }

// Leaves the did-hide slot alone: a caller's own hide callback still runs, but the result callback
// does not.
void ConfirmDialog::OnButtonCloseTouched() {
  if (_hiding) return;
  AudioManager::playSound(SoundType::CLICK);
  Hide();
}

GameObject* ConfirmDialog::BuildTemplate(Transform* parent) {
  GameObject* root = UiBuilder::Centered("ConfirmDialog", parent, {0, 0}, {660, 360});
  UiBuilder::DressPanel(root, {0.20f, 0.82f, 1.0f, 0.55f});
  // Show scales up from zero, so starting there keeps the window from appearing at full size
  // first.
  root->transform()->setLocalScale({0, 0, 1});
  auto* d = root->AddComponent<ConfirmDialog>();

  GameObject* msg = UiBuilder::Rect("Message", root->transform(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 45}, {-80, -170});
  d->_messageText = UiBuilder::AddText(msg, "", 30, UiStyle::kText, TextAlignH::Center, TextAlignV::Middle);
  d->_messageText->lineSpacing = 1.15f;

  Transform* t = root->transform();
  Button* yes = UiBuilder::TextButton("ButtonYes", t, {140, -110}, {230, 72}, "YES", ColorOf(ButtonColor::GREEN));
  Button* no = UiBuilder::TextButton("ButtonNo", t, {-140, -110}, {230, 72}, "NO", ColorOf(ButtonColor::RED));
  // OK lies in the middle of the row that Yes and No use and would overlap them, which works
  // because ApplyType shows one set at a time.
  Button* ok = UiBuilder::TextButton("ButtonOK", t, {0, -110}, {260, 72}, "OK", ColorOf(ButtonColor::GREEN));
  Button* close = UiBuilder::IconButton("ButtonClose", t, {1, 1}, {-14, -14}, 52, UiIcons::Close(), UiStyle::kText);
  yes->onClick.AddListener([d] { d->OnButtonYesTouched(); });
  no->onClick.AddListener([d] { d->OnButtonNoTouched(); });
  ok->onClick.AddListener([d] { d->OnButtonOKTouched(); });
  close->onClick.AddListener([d] { d->OnButtonCloseTouched(); });
  d->_buttonYes = yes->gameObject();
  d->_buttonNo = no->gameObject();
  d->_buttonOK = ok->gameObject();
  d->_buttonClose = close->gameObject();
  d->ApplyType();
  d->_buttonClose->SetActive(false);
  return root;
}

}  // namespace umb
