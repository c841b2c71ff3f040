/*
 * Makes the service windows creatable by registering the builder of each under its template path,
 * then hands the collaborators to GameCenterHelper. It has to run before one of these windows is
 * requested, since they are created by that path.
 */
#include "services/game_center/install_game_services.h"

#include "platform/engine/scenes.h"
#include "services/feedback/editor_feedback_dialog.h"
#include "services/feedback/feedback_dialog.h"
#include "services/game_center/achievements_dialog.h"
#include "services/game_center/game_center_helper.h"
#include "services/game_center/leaderboard_dialog.h"
#include "services/game_center/sign_in_dialog.h"
#include "services/review/review_dialog.h"

namespace umb {

void InstallGameServices(Backend* backend, GameServices* services, SignInListener* signIn) {
  Templates::Register(SignInDialog::kTemplatePath, &SignInDialog::BuildTemplate);
  Templates::Register(LeaderboardDialog::kTemplatePath, &LeaderboardDialog::BuildTemplate);
  Templates::Register(AchievementsDialog::kTemplatePath, &AchievementsDialog::BuildTemplate);
  Templates::Register(ReviewDialog::kTemplatePath, &ReviewDialog::BuildTemplate);
  Templates::Register(FeedbackDialog::kTemplatePath, &FeedbackDialog::BuildTemplate);
  Templates::Register(EditorFeedbackDialog::kTemplatePath, &EditorFeedbackDialog::BuildTemplate);
  GameCenterHelper::Use(backend, services, signIn);
}

void UninstallGameServices() {
  // Clears the pointers only; the templates stay registered. Call it before the collaborators are
  // destroyed.
  GameCenterHelper::Use(nullptr, nullptr, nullptr);
}

}  // namespace umb
