/*
 * Builds the waiting window and shows it through the dialog stack. ShowDialog gets a stacked
 * dialog from the manager and sets the message before showing it, while BuildTemplate hands over
 * the text pointer that Message and SetMessage work on.
 */
#include "ui/dialogs/loading_dialog.h"

#include "platform/engine/game_object.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_style.h"
#include "ui/anim/rotated_icon.h"
#include "ui/dialogs/animated_dot_text.h"
#include "ui/dialogs/dialog_manager.h"
#include "ui/dialogs/ui_builder.h"
#include "ui/dialogs/ui_icons.h"

namespace umb {

LoadingDialog* LoadingDialog::ShowDialog(const std::string& message) {
  auto* d = DialogManager::GetOrCreate().CreateDialog<LoadingDialog>(kTemplatePath);
  if (!d) return nullptr;
  d->SetMessage(message);
  d->Show();
  // DialogManager::Pop reads this flag, so only the back key is held off; HideLoading can still
  // close the window.
  d->CanDismiss = false;
  return d;
}

const std::string& LoadingDialog::Message() const {
  // The result is a reference, so the fallback has to outlive the call.
  static const std::string kEmpty;
  return _messageText ? _messageText->Text() : kEmpty;
}

void LoadingDialog::SetMessage(const std::string& message) {
  if (_messageText) _messageText->SetText(message);
}

GameObject* LoadingDialog::BuildTemplate(Transform* parent) {
  GameObject* root = UiBuilder::Centered("LoadingDialog", parent, {0, 0}, {480, 230});
  UiBuilder::DressPanel(root, {0.20f, 0.82f, 1.0f, 0.55f});
  root->transform()->setLocalScale({0, 0, 1});
  auto* d = root->AddComponent<LoadingDialog>();

  GameObject* icon = UiBuilder::Centered("Icon", root->transform(), {0, 40}, {84, 84});
  UiBuilder::AddImage(icon, UiIcons::Spinner(), UiStyle::kAccent);
  icon->AddComponent<RotatedIcon>()->rotateSpeed = -180;  // half a turn a second, clockwise
  d->_iconTransform = icon->transform();

  // Anchored along the bottom edge: the width is the panel's 480 less 60, and the text starts 28
  // units up.
  GameObject* msg = UiBuilder::Rect("Message", root->transform(), {0, 0}, {1, 0}, {0.5f, 0}, {0, 28}, {-60, 64});
  UiBuilder::AddText(msg, "Loading", 30, UiStyle::kText, TextAlignH::Center, TextAlignV::Middle);
  d->_messageText = msg->AddComponent<AnimatedDotText>();
  return root;
}

}  // namespace umb
