/*
 * Collects a message from a level-editor user and hands it to UserCloudHelper as one small JSON
 * record. BuildTemplate wires the form's controls to the three handlers: typing switches the
 * submit button, and submitting sets _sending, which blocks a second send while the answer is
 * awaited. When the answer comes, the dialog hides first and the outcome notice follows.
 */
#include "services/feedback/editor_feedback_dialog.h"

#include <nlohmann/json.hpp>

#include "platform/engine/game_object.h"
#include "platform/ui/button.h"
#include "platform/ui/text_field.h"
#include "services/feedback/feedback_form.h"
#include "services/cloud/user_cloud_helper.h"
#include "ui/audio/audio_manager.h"
#include "ui/dialogs/confirm_dialog.h"
#include "ui/dialogs/dialog_manager.h"

namespace umb {

EditorFeedbackDialog* EditorFeedbackDialog::Show(DialogManager& manager) {
  auto* d = manager.CreateDialog<EditorFeedbackDialog>(kTemplatePath);
  if (!d) return nullptr;
  d->Show();
  return d;
}

void EditorFeedbackDialog::Start() {
  if (_inputFeedback) _inputFeedback->SetText("");
  if (_btnSubmit) _btnSubmit->interactable = false;
}

void EditorFeedbackDialog::OnTextChanged(const std::string& text) {
  if (_btnSubmit) _btnSubmit->interactable = !text.empty() && !_sending;
}

void EditorFeedbackDialog::OnButtonSubmitTouched() {
  // These conditions are checked again here, whatever the button shows: a touch while sending,
  // while hiding or with an empty box does nothing.
  if (_sending || _hiding || !_inputFeedback || _inputFeedback->text().empty()) return;
  AudioManager::playSound(SoundType::CLICK);
  // Typing Hi gives {"msg":"Hi"}; dump() later escapes quotes and line breaks in the text.
  nlohmann::ordered_json record = {{"msg", _inputFeedback->text()}};
  _sending = true;
  if (_btnSubmit) _btnSubmit->interactable = false;
  // Paired with the HideLoading in the callback; SubmitFeedback also shows and hides the loading
  // window for itself.
  DialogManager::GetOrCreate().ShowLoading("Loading");
  UserCloudHelper::SubmitFeedback(
      record.dump(),
      [this, self = Ref(this)](bool ok) {
        if (DialogManager* m = DialogManager::Instance()) m->HideLoading();
        if (!IsAlive(self)) return;  // gone with its scene
        // Registered before Hide, so the handler is in place when hiding ends.
        OnDialogDidHide([ok] {
          ConfirmDialog::ShowNotice(ok ? "Thanks for your feedback!" : "Failed to send your feedback.");
        });
        Hide();
      },
      kRootNode);
}

void EditorFeedbackDialog::OnButtonCloseTouched() {
  if (_hiding) return;
  AudioManager::playSound(SoundType::CLICK);
  Hide();
}

GameObject* EditorFeedbackDialog::BuildTemplate(Transform* parent) {
  FeedbackForm f = FeedbackForm::Build("EditorFeedbackDialog", parent, "EDITOR FEEDBACK",
                                       "Missing a tool or found a bug in the level editor?\nTell us.",
                                       "Your message");
  auto* d = f.root->AddComponent<EditorFeedbackDialog>();
  d->_inputFeedback = f.field;
  d->_btnSubmit = f.submit;
  f.field->onValueChanged.AddListener([d](const std::string& text) { d->OnTextChanged(text); });
  f.submit->onClick.AddListener([d] { d->OnButtonSubmitTouched(); });
  f.close->onClick.AddListener([d] { d->OnButtonCloseTouched(); });
  f.submit->interactable = false;
  return f.root;
}

}  // namespace umb
