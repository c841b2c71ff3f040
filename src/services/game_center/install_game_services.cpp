#include "services/game_center/install_game_services.h"

#include "platform/engine/scenes.h"
#include "services/analytics/play_services.h"
#include "services/feedback/editor_feedback_dialog.h"
#include "services/feedback/feedback_dialog.h"
#include "services/game_center/achievements_dialog.h"
#include "services/game_center/game_center_helper.h"
#include "services/game_center/leaderboard_dialog.h"
#include "services/game_center/sign_in_dialog.h"
#include "services/review/review_dialog.h"

namespace umb {

void InstallGameServices() {
  Templates::Register(SignInDialog::kTemplatePath, &SignInDialog::BuildTemplate);
  Templates::Register(LeaderboardDialog::kTemplatePath, &LeaderboardDialog::BuildTemplate);
  Templates::Register(AchievementsDialog::kTemplatePath, &AchievementsDialog::BuildTemplate);
  Templates::Register(ReviewDialog::kTemplatePath, &ReviewDialog::BuildTemplate);
  Templates::Register(FeedbackDialog::kTemplatePath, &FeedbackDialog::BuildTemplate);
  Templates::Register(EditorFeedbackDialog::kTemplatePath, &EditorFeedbackDialog::BuildTemplate);

  PlayServices::ConnectReviewCheck([] { ReviewDialog::CheckShowReviewDialog(); });
  PlayServices::ConnectScoreLeaderboard([](long long score) { GameCenterHelper::reportScore(score); });
  PlayServices::ConnectLevelLeaderboard(
      [](long long level) { GameCenterHelper::reportLevel(static_cast<int>(level)); });
  PlayServices::ConnectLevelAchievement([](bool force) { GameCenterHelper::reportLevelAchievement(force); });
  PlayServices::ConnectDeadCountAchievement([](bool force) { GameCenterHelper::reportDeadCountAchievement(force); });
  PlayServices::ConnectJumpAchievements([](bool force) { GameCenterHelper::reportJumpAchievements(force); });
  PlayServices::ConnectHitWallAchievements([](bool force) { GameCenterHelper::reportHitWallAchievements(force); });
}

}  // namespace umb
