/*
 * Asks for a written comment after a rating and stores it together with the star count and the
 * player's current level. ShowDialog passes the stars in, the text box drives the submit button
 * through OnTextChanged, and submitting sends a UserReview through UserCloudHelper. Showing the
 * form and touching its buttons are also reported to analytics.
 */
#include "services/feedback/feedback_dialog.h"

#include "persistence/user_default.h"
#include "platform/engine/game_object.h"
#include "platform/ui/button.h"
#include "platform/ui/text_field.h"
#include "services/analytics/analytics_helper.h"
#include "services/feedback/feedback_form.h"
#include "services/cloud/user_cloud_helper.h"
#include "ui/audio/audio_manager.h"
#include "ui/dialogs/confirm_dialog.h"
#include "ui/dialogs/dialog_manager.h"

namespace umb {

FeedbackDialog* FeedbackDialog::ShowDialog(int star) {
  auto* d = DialogManager::GetOrCreate().CreateDialog<FeedbackDialog>(kTemplatePath);
  if (!d) return nullptr;
  // Kept until submitting, when it goes into the record; -1 stands for no rating.
  d->_star = star;
  d->Show();
  return d;
}

void FeedbackDialog::Start() {
  // Follows the text already in the box, because OnTextChanged only reacts to later edits.
  if (_submitButton) _submitButton->interactable = _textField && !_textField->text().empty();
  AnalyticsHelper::Instance().TrackEvent("show_feedback_dialog");
}

void FeedbackDialog::OnTextChanged(const std::string& text) {
  if (_submitButton) _submitButton->interactable = !text.empty() && !_sending;
}

void FeedbackDialog::OnButtonSubmitTouched() {
  if (_sending || _hiding || !_textField || _textField->text().empty()) return;
  AudioManager::playSound(SoundType::CLICK);
  AnalyticsHelper::Instance().TrackButton(AnalyticsHelper::Scene::FeedbackDialog, "btn_submit");
  // Level 12, three stars and the text Too hard are stored as {"level":12,"star":3,"review":"Too
  // hard"}.
  UserReview review{UserDefault::getCurrentLevel(), _star, _textField->text()};
  // One record per form: a second touch while sending would store the text twice.
  _sending = true;
  if (_submitButton) _submitButton->interactable = false;
  UserCloudHelper::SubmitFeedback(
      review.ToJson().dump(),
      [this, self = Ref(this)](bool ok) {
        // The notice needs nothing from this dialog, so it appears even if the form is gone; only
        // Hide depends on the form being alive.
        ConfirmDialog::ShowNotice(ok ? "Thanks for your feedback!" : "Failed to send your feedback.");
        if (IsAlive(self)) Hide();
      },
      kRootNode);
}

void FeedbackDialog::OnButtonCloseTouched() {
  if (_hiding) return;
  AudioManager::playSound(SoundType::CLICK);
  Hide();
  AnalyticsHelper::Instance().TrackButton(AnalyticsHelper::Scene::FeedbackDialog, "btn_close");
}

GameObject* FeedbackDialog::BuildTemplate(Transform* parent) {
  FeedbackForm f = FeedbackForm::Build("FeedbackDialog", parent, "HELP US IMPROVE",
                                       "What would make Umbrafen better for you?", "Your feedback");
  auto* d = f.root->AddComponent<FeedbackDialog>();
  d->_textField = f.field;
  d->_submitButton = f.submit;
  f.field->onValueChanged.AddListener([d](const std::string& text) { d->OnTextChanged(text); });
  f.submit->onClick.AddListener([d] { d->OnButtonSubmitTouched(); });
  f.close->onClick.AddListener([d] { d->OnButtonCloseTouched(); });
  // The box starts empty, so there is nothing to send until the first edit.
  f.submit->interactable = false;
  return f.root;
}

}  // namespace umb
