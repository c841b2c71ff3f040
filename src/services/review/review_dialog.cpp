/*
 * Decides when the player is asked to rate the game, stops game time for the question and acts on
 * the answer. CheckShowReviewDialog tests the stored flags and the level, sets the time scale to 0
 * and leaves its restoring to the hide callback. Star taps record a count, and the rate button
 * turns that count into the next window, opened once this one has hidden. The later and never
 * buttons close with no follow-up window; declining also stores a flag that stops further prompts.
 */
#include "services/review/review_dialog.h"

#include "core/game_config.h"
#include "persistence/user_default.h"
#include "platform/browser/system_browser.h"
#include "platform/engine/game_object.h"
#include "platform/engine/time.h"
#include "platform/log/debug.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_style.h"
#include "services/analytics/analytics_helper.h"
#include "services/feedback/feedback_dialog.h"
#include "ui/dialogs/ui_icons.h"
#include "ui/audio/audio_manager.h"
#include "ui/dialogs/dialog_manager.h"
#include "ui/dialogs/ui_builder.h"

namespace umb {

ReviewDialog* ReviewDialog::ShowDialog() {
  auto* d = DialogManager::GetOrCreate().CreateDialog<ReviewDialog>(kTemplatePath);
  if (!d) return nullptr;
  d->Show();
  return d;
}

// Walks up from the first prompt level until it reaches or passes `level`, and is true on an exact
// hit. With 7 and 10 the walk gives 7, 17, 27: level 17 matches, level 20 stops at 27 and fails,
// and level 3 fails at once because the walk starts above it.
bool ReviewDialog::IsPromptLevel(int level) {
  int s = LEVEL_TO_SHOW;
  // Without a positive step the walk would never end: then only the first prompt level counts.
  if (LEVEL_SHOW_INCREASE > 0)
    while (s < level) s += LEVEL_SHOW_INCREASE;
  return s == level;
}

bool ReviewDialog::CheckShowReviewDialog() {
  if (UserDefault::getReviewDone() || UserDefault::getReviewDecline()) return false;
  int level = UserDefault::getCurrentLevel();
  Debug::Log("currentlevel = " + std::to_string(level) + "- show level: " + std::to_string(LEVEL_TO_SHOW));
  if (!IsPromptLevel(level)) return false;
  // The old scale is read before time stops, because both the failure path and the hide callback
  // put back this value rather than assuming 1.
  float timeScale = Time::timeScale();
  Time::setTimeScale(0);
  ReviewDialog* d = ShowDialog();
  if (!d) {
    Debug::Log("ReviewDialog: template missing");
    Time::setTimeScale(timeScale);
    return false;
  }
  AnalyticsHelper::Instance().TrackEvent("RATE_DIALOG_SHOW");
  // The scale is captured by value, so restoring it does not depend on the dialog's own state.
  d->OnDialogDidHide([timeScale] { Time::setTimeScale(timeScale); });
  return true;
}

void ReviewDialog::SetStarColor(Button* star, Rgba color) {
  if (!star) return;
  star->colors.normal = color;
  star->colors.highlighted = color;
  // Pressed and selected use the lit colour whatever `color` is, so an unlit star still lights up
  // under the finger.
  star->colors.pressed = _selectedColor;
  star->colors.selected = _selectedColor;
  star->ApplyStateNow();
}

void ReviewDialog::OnStarTouched(int index) {
  if (index < 0 || index > 4 || _hiding) return;
  AudioManager::playSound(SoundType::CLICK);
  // Clearing all five first lets a lower choice shrink the row: index 2 after index 4 leaves three
  // stars lit and stores 3.
  for (Button* b : _starButtons) SetStarColor(b, _disableColor);
  for (int i = 0; i <= index; ++i) SetStarColor(_starButtons[static_cast<size_t>(i)], _selectedColor);
  _selectedStars = index + 1;
}

void ReviewDialog::OnReviewButtonTouched() {
  if (_hiding) return;
  AudioManager::playSound(SoundType::CLICK);
  // Copied now so that the hide callback does not read the dialog. It is still -1 when no star was
  // touched, which counts as fewer than 5 and leads to the feedback form.
  int stars = _selectedStars;
  // Runs the earlier hide callback too (the prompt check's time-scale restore) before the next window.
  OnDialogDidHide([previous = _onHideCallback, stars] {
    if (previous) previous();
    if (stars < 5)
      FeedbackDialog::ShowDialog(stars);
    else
      SystemBrowser::Open(GameConfig::STORE_URL);
  });
  // Hiding starts after the callback is registered, so the follow-up window is in place before the
  // close can finish.
  Hide();
  UserDefault::setReviewDone(true);
  UserDefault::Flush();
  AnalyticsHelper::Instance().TrackRate("btn_review", _selectedStars);
}

void ReviewDialog::OnLaterButtonTouched() {
  if (_hiding) return;
  AudioManager::playSound(SoundType::CLICK);
  // Neither the done nor the decline flag is touched, so CheckShowReviewDialog can prompt again at
  // a later due level.
  UserDefault::setReviewLater(11);
  UserDefault::Flush();
  Hide();
  AnalyticsHelper::Instance().TrackRate("btn_later", _selectedStars);
}

void ReviewDialog::OnNeverButtonTouched() {
  if (_hiding) return;
  AudioManager::playSound(SoundType::CLICK);
  UserDefault::setReviewDecline(true);
  UserDefault::Flush();
  Hide();
  AnalyticsHelper::Instance().TrackRate("btn_never", _selectedStars);
}

GameObject* ReviewDialog::BuildTemplate(Transform* parent) {
  GameObject* root = UiBuilder::Centered("ReviewDialog", parent, {0, 0}, {680, 400});
  UiBuilder::DressPanel(root, {0.95f, 0.77f, 0.06f, 0.45f});
  // The panel starts at zero width and height, so it stays invisible until its scale is raised.
  root->transform()->setLocalScale({0, 0, 1});
  auto* d = root->AddComponent<ReviewDialog>();
  Transform* t = root->transform();

  GameObject* title = UiBuilder::Rect("Title", t, {0, 1}, {1, 1}, {0.5f, 1}, {0, -26}, {-80, 46});
  UiBuilder::AddText(title, "ENJOYING UMBRAFEN?", 34, UiStyle::kText, TextAlignH::Center, TextAlignV::Middle, true);
  GameObject* note = UiBuilder::Centered("Note", t, {0, 96}, {600, 36});
  UiBuilder::AddText(note, "Tell us how you like it.", 24, UiStyle::kTextDim, TextAlignH::Center, TextAlignV::Middle);

  for (int i = 0; i < 5; ++i) {
    // Index 2 sits in the middle: the centres are at x = -192, -96, 0, 96 and 192, which leaves 16
    // units between stars 80 wide.
    GameObject* star = UiBuilder::Centered("Star" + std::to_string(i + 1), t, {(i - 2) * 96.0f, 12}, {80, 80});
    Image* img = UiBuilder::AddImage(star, UiIcons::Star(), {1, 1, 1, 1}, true);
    auto* b = star->AddComponent<Button>();
    b->targetGraphic = img;
    b->onClick.AddListener([d, i] { d->OnStarTouched(i); });
    d->_starButtons[static_cast<size_t>(i)] = b;
    d->SetStarColor(b, d->_disableColor);
  }

  Button* never = UiBuilder::TextButton("ButtonNever", t, {-210, -130}, {190, 66}, "NEVER", UiStyle::kTrackOff, 24);
  if (Text* nt = never->GetComponentInChildren<Text>(true)) nt->color = UiStyle::kText;
  Button* later = UiBuilder::TextButton("ButtonLater", t, {0, -130}, {190, 66}, "LATER", {0.62f, 0.82f, 1.0f, 1}, 24);
  Button* review = UiBuilder::TextButton("ButtonReview", t, {210, -130}, {190, 66}, "RATE", d->_selectedColor, 24);
  never->onClick.AddListener([d] { d->OnNeverButtonTouched(); });
  later->onClick.AddListener([d] { d->OnLaterButtonTouched(); });
  review->onClick.AddListener([d] { d->OnReviewButtonTouched(); });
  return root;
}

}  // namespace umb
