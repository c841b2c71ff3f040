/*
 * Forwards the stat trackers' reports to the static GameCenterHelper and the review prompt to
 * ReviewDialog. The returned true says only that the call was passed on: a score dropped because
 * nobody is signed in still gives true.
 */
#include "services/game_center/game_center_play_services.h"

#include "services/game_center/game_center_helper.h"
#include "services/review/review_dialog.h"

namespace umb {

bool GameCenterPlayServices::CheckShowReviewDialog() {
  ReviewDialog::CheckShowReviewDialog();
  return true;
}

bool GameCenterPlayServices::ReportScore(long long score) {
  GameCenterHelper::reportScore(score);
  return true;
}

bool GameCenterPlayServices::ReportLevel(long long level) {
  // The helper takes an int, so the level has to fit one.
  GameCenterHelper::reportLevel(static_cast<int>(level));
  return true;
}

bool GameCenterPlayServices::reportLevelAchievement(bool force) {
  GameCenterHelper::reportLevelAchievement(force);
  return true;
}

bool GameCenterPlayServices::reportDeadCountAchievement(bool force) {
  GameCenterHelper::reportDeadCountAchievement(force);
  return true;
}

bool GameCenterPlayServices::reportJumpAchievements(bool force) {
  GameCenterHelper::reportJumpAchievements(force);
  return true;
}

bool GameCenterPlayServices::reportHitWallAchievements(bool force) {
  GameCenterHelper::reportHitWallAchievements(force);
  return true;
}

}  // namespace umb
