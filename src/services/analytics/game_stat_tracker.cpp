/*
 * Turns starts, deaths, jumps, wall hits and wins on built-in levels into stored counters,
 * analytics events and calls to the installed PlayServices. Progress lives in UserDefault rather
 * than in the object, so the counters are read, raised and written back there. A death saves the
 * running level time and a higher try count, and a win resets both. In preview mode the totals and
 * achievement reports for deaths, jumps and wall hits are skipped, while the try count and time
 * are still kept.
 */
#include "services/analytics/game_stat_tracker.h"

#include <string>

#include "core/flow_services.h"
#include "core/game_config.h"
#include "core/global_data_manager.h"
#include "core/placeholder_scenes.h"
#include "core/preview_manager.h"
#include "core/scene_manager.h"
#include "core/score_helper.h"
#include "persistence/user_default.h"
#include "platform/engine/scenes.h"
#include "platform/log/debug.h"
#include "services/analytics/analytics_helper.h"
#include "services/analytics/play_services.h"

namespace umb {

namespace {
bool Preview() { return PreviewManager::Instance().isPreviewMode(); }
}  // namespace

void GameStatTracker::TrackLevelStart() { AnalyticsHelper::Instance().TrackPlay(AnalyticsHelper::ResultPlay::Start, 0, 0); }

float GameStatTracker::GetCurrentLevelTime() { return UserDefault::GetLevelTryTime(UserDefault::getCurrentLevel()); }

void GameStatTracker::TrackLevelCompleted(int level, float gameTime, float levelTime) {
  // Sent before unlockNextLevel, so the event's level is the one stored before that call.
  AnalyticsHelper::Instance().TrackPlay(AnalyticsHelper::ResultPlay::Goal, gameTime, levelTime);
  SceneManager::Instance().unlockNextLevel();
  PlayServices::Installed().CheckShowReviewDialog();
  UserDefault::setTotalGameTime(UserDefault::getTotalGameTime() + gameTime);
  // Stored under level + 1, so a win with level 0 writes entry 1, while the try values below use
  // the current level without the shift.
  UserDefault::setTimeByLevel(level + 1, gameTime);
  int current = UserDefault::getCurrentLevel();
  // GetCurrentLevelTime reads this value, so the next run of this level starts from 0.
  UserDefault::SetLevelTryTime(current, 0);
  UserDefault::SetLevelTryCount(current, 0);
  float score = ScoreHelper::calcGameScore();
  Debug::LogDebug("Report score: " + std::to_string(score));
  // The cast drops the fraction: 1234.9 is reported as 1234.
  PlayServices::Installed().ReportScore(static_cast<long long>(score));
  PlayServices::Installed().reportLevelAchievement(false);
  PlayServices::Installed().ReportLevel(current);
  auto& data = GlobalDataManager::Instance();
  if (!data.WasLevelEditorUnlocked && data.IsLevelEditorUnlocked()) {
    // Announced only when the game has an editor to open: a stand-in scene would be an empty promise.
    const std::string editor(GameConfig::SCENE_EDITOR_FUNCTIONS);
    if (Scenes::Exists(editor) && !IsPlaceholderScene(editor))
      FlowServices::Installed().ShowToast("* Level editor is unlocked");
    // Set even when the toast was held back, so later wins skip this block while the flag stands.
    data.WasLevelEditorUnlocked = true;
  }
  // Comes last so that it covers the writes above.
  UserDefault::Flush();
}

void GameStatTracker::LoadNextScreen() { SceneManager::Instance().loadCurrentLevel(); }

// Returns the dead count after this death: one more than was passed in, or the same number in
// preview mode.
int GameStatTracker::TrackPlayerDie(int enemyIndex, int deadCount, float gameTime, float levelTime) {
  if (!Preview()) {
    UserDefault::setTotalGameTime(UserDefault::getTotalGameTime() + gameTime);
    PlayServices::Installed().reportDeadCountAchievement(false);
    ++deadCount;
  }
  int level = UserDefault::getCurrentLevel();
  // Counted in preview mode too. With 4 stored tries this death stores 5, and the die event
  // carries 5.
  int tryCount = UserDefault::GetLevelTryCount(level) + 1;
  UserDefault::SetLevelTryCount(level, tryCount);
  UserDefault::SetLevelTryTime(level, levelTime);
  AnalyticsHelper::Instance().TrackPlayerDie(enemyIndex, tryCount, gameTime);
  // One death gives two events; the times here are 0, and the die event before it carries the game
  // time.
  AnalyticsHelper::Instance().TrackPlay(AnalyticsHelper::ResultPlay::Failed, 0, 0);
  return deadCount;
}

void GameStatTracker::SetLevelTryTime(int level, float levelTime) { UserDefault::SetLevelTryTime(level, levelTime); }

void GameStatTracker::IncreaseJumpCount() {
  if (Preview()) return;
  UserDefault::setJumpCount(UserDefault::getJumpCount() + 1);
  PlayServices::Installed().reportJumpAchievements(false);
}

void GameStatTracker::IncreaseWallCount() {
  if (Preview()) return;
  UserDefault::setHitWallCount(UserDefault::getHitWallCount() + 1);
  PlayServices::Installed().reportHitWallAchievements(false);
}

void GameStatTracker::IncreaseAttemptCount() {
  // The shown attempt count goes up in preview mode too; the guard below holds back just the
  // stored total.
  StatTracker::IncreaseAttemptCount();
  if (Preview()) return;
  int level = UserDefault::getCurrentLevel();
  UserDefault::setTotalAttemptCountByLevel(level, UserDefault::getTotalAttemptCountByLevel(level) + 1);
}

}  // namespace umb
