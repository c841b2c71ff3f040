/*
 * Fills the statistics labels from the saved progress when the screen starts and handles its
 * buttons, back key and popups. Start computes the figures once through updateUserStats; Update
 * just watches for the back key, which takes the same path as the home button. Pause and focus
 * changes both end in OnApplicationPause, which stops or resumes the music.
 */
#include "menus/stats_menu_controller.h"

#include <cmath>
#include <cstdio>

#include "core/score_helper.h"
#include "core/scene_manager.h"
#include "persistence/user_default.h"
#include "platform/ui/text.h"
#include "services/analytics/analytics_helper.h"
#include "services/game_center/game_center_helper.h"
#include "ui/audio/audio_manager.h"
#include "ui/dialogs/confirm_dialog.h"
#include "ui/dialogs/dialog_manager.h"
#include "menus/menu_back_key.h"

namespace umb {

namespace {
using AH = AnalyticsHelper;
// Labels are optional: a null one is skipped, so a layout may leave some out.
void Set(Text* label, const std::string& value) {
  if (label) label->text = value;
}
}  // namespace

std::string StatsMenuController::FormatHms(double seconds) {
  // Written as a negated test so that NaN, which fails any comparison, becomes 0 along with
  // negative values.
  if (!(seconds > 0)) seconds = 0;
  long long total = static_cast<long long>(seconds);
  char buf[48];
  // Fractions are dropped: 3725.9 gives 01:02:05. Hours don't wrap into days and may outgrow two
  // digits, so 360000 gives 100:00:00.
  std::snprintf(buf, sizeof buf, "%02lld:%02lld:%02lld", total / 3600, total / 60 % 60, total % 60);
  return buf;
}

void StatsMenuController::Start() {
  updateUserStats();
  AH::Instance().SetScene(AH::Scene::Stats);
}

void StatsMenuController::updateUserStats() {
  int current = UserDefault::getCurrentLevel();
  Set(levelLabel, std::to_string(current > 0 ? current : 0));
  Set(playTimeLabel, FormatHms(UserDefault::getTotalGameTime()));

  double levelTimes = 0;
  long long attempts = 0;
  for (int n = 0; n <= current; ++n) {
    levelTimes += UserDefault::getTimeByLevel(n);
    attempts += UserDefault::getTotalAttemptCountByLevel(n);
  }
  Set(timePerLevelLabel, FormatHms(current > 0 ? levelTimes / current : 0));
  Set(attemptLabel, std::to_string(attempts));
  // Whole-number division over levels 0 to current: 23 attempts with current 4 show 23 / 5 = 4.
  // The test keeps a zero or negative level from reaching the division.
  Set(attemptPerLevelLabel, std::to_string(current <= 0 ? 0 : attempts / (current + 1)));
  Set(scoreLabel, std::to_string(static_cast<long long>(std::floor(ScoreHelper::calcGameScore()))));
}

void StatsMenuController::home() {
  AudioManager::playSound(SoundType::CLICK);
  SceneManager::Instance().loadMainMenu();
  AH::Instance().TrackButton(AH::Scene::Stats, "back");
}

void StatsMenuController::showLeaderboard() {
  AudioManager::playSound(SoundType::CLICK);
  GameCenterHelper::showLeaderboard();
  AH::Instance().TrackButton(AH::Scene::Stats, "leaderboard");
}

void StatsMenuController::showAchievement() {
  AudioManager::playSound(SoundType::CLICK);
  GameCenterHelper::showAchievements();
  AH::Instance().TrackButton(AH::Scene::Stats, "achievement");
}

void StatsMenuController::showLoadingPopup() { DialogManager::GetOrCreate().ShowLoading("Logging in"); }

void StatsMenuController::hideLoadingPopup(bool /*force*/) {
  // Only this screen's sign-in waits on the window here, so it always goes.
  if (DialogManager* m = DialogManager::Instance()) m->HideLoading();
}

void StatsMenuController::showErrorPopup(const std::string& msg) {
  ConfirmDialog::ShowNotice(msg);
  hideLoadingPopup(true);
}

void StatsMenuController::Update() {
  if (MenuBackKeyFree()) home();
}

void StatsMenuController::OnApplicationPause(bool paused) {
  if (paused) AudioManager::pauseBackgroundMusic();
  else AudioManager::resumeBackgroundMusic();
}

// Lost focus counts as a pause, so the music also stops when the app loses focus without being
// suspended.
void StatsMenuController::OnApplicationFocus(bool focused) { OnApplicationPause(!focused); }

}  // namespace umb
