/*
 * Turns a tap on one of three buttons into a vote of 1, 2 or 3 on a level's difficulty. ShowDialog
 * loads the current mean and vote count; Vote folds the new vote into them, sends it and hides the
 * dialog. The numbers change before the server answers, and OnVoteAnswered later tells whether the
 * vote counted.
 */
#include "online/rate_diff_dialog.h"

#include "online/function_manager.h"
#include "platform/engine/game_object.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_style.h"
#include "services/analytics/analytics_helper.h"
#include "ui/audio/audio_manager.h"
#include "ui/dialogs/dialog_manager.h"
#include "ui/dialogs/ui_builder.h"
#include "ui/dialogs/ui_icons.h"

namespace umb {

RateDiffDialog* RateDiffDialog::ShowDialog(const std::string& levelId, float diff, std::int64_t diffCount) {
  auto* d = DialogManager::GetOrCreate().CreateDialog<RateDiffDialog>(kTemplatePath);
  if (!d) return nullptr;
  d->_levelId = levelId;
  d->Difficulty = diff;
  d->DifficultyCount = diffCount;
  d->Show();
  return d;
}

void RateDiffDialog::Vote(int vote) {
  AudioManager::playSound(SoundType::CLICK);
  // HasRated limits a dialog to one vote, so repeated taps can't shift the mean again or send
  // twice.
  if (HasRated || isHiding()) return;
  // The old mean is weighted by its count: a mean of 2.0 from 3 votes and a new vote of 3 give (3
  // + 2.0 * 3) / 4 = 2.25. With no votes yet the result is the vote itself. The count must grow
  // after this step, since the formula needs the old one.
  Difficulty = (static_cast<float>(vote) + Difficulty * static_cast<float>(DifficultyCount)) /
               (static_cast<float>(DifficultyCount) + 1.0f);
  DifficultyCount += 1;
  HasRated = true;
  // The lambda holds this copy instead of the dialog, so a callback set after the vote isn't
  // called.
  auto answered = OnVoteAnswered;
  // An empty id in the answer marks a vote that was not counted.
  FunctionManager::Instance().RateLevelDiff(_levelId, vote, [answered](const std::string& id, float) {
    if (answered) answered(!id.empty());
  });
  Hide();
  AnalyticsHelper::Instance().TrackConversion(AnalyticsHelper::Conversion::RateLevelDiff);
}

void RateDiffDialog::OnButtonCloseTouched() {
  AudioManager::playSound(SoundType::CLICK);
  Hide();
}

GameObject* RateDiffDialog::BuildTemplate(Transform* parent) {
  GameObject* root = UiBuilder::Centered("RateDiffDialog", parent, {0, 0}, {700, 360});
  UiBuilder::DressPanel(root, {1.0f, 0.78f, 0.32f, 0.45f});
  root->transform()->setLocalScale({0, 0, 1});
  auto* d = root->AddComponent<RateDiffDialog>();
  Transform* t = root->transform();
  GameObject* title = UiBuilder::Centered("Title", t, {0, 120}, {560, 50});
  UiBuilder::AddText(title, "HOW HARD IS THIS LEVEL?", 34, UiStyle::kText, TextAlignH::Center, TextAlignV::Middle, true);
  GameObject* hint = UiBuilder::Centered("Hint", t, {0, 66}, {560, 32});
  UiBuilder::AddText(hint, "Your vote joins the others' for everyone to see", 20, UiStyle::kTextDim, TextAlignH::Center,
                     TextAlignV::Middle);
  Button* easy = UiBuilder::TextButton("ButtonEasy", t, {-200, -40}, {180, 86}, "EASY", UiStyle::kAccentGood, 30);
  easy->onClick.AddListener([d] { d->OnButtonEasyTouched(); });
  Button* medium = UiBuilder::TextButton("ButtonMedium", t, {0, -40}, {180, 86}, "MEDIUM", {1.0f, 0.85f, 0.3f, 1}, 30);
  medium->onClick.AddListener([d] { d->OnButtonMediumTouched(); });
  Button* hard = UiBuilder::TextButton("ButtonHard", t, {200, -40}, {180, 86}, "HARD", UiStyle::kAccentBad, 30);
  hard->onClick.AddListener([d] { d->OnButtonHardTouched(); });
  Button* close = UiBuilder::IconButton("ButtonClose", t, {1, 1}, {-14, -14}, 52, UiIcons::Close(), UiStyle::kText);
  close->onClick.AddListener([d] { d->OnButtonCloseTouched(); });
  return root;
}

}  // namespace umb
