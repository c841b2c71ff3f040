#pragma once

namespace umb {

/// Registers the service windows ("Dialogs/SignInDialog", "Dialogs/LeaderboardDialog",
/// "Dialogs/AchievementsDialog", "Dialogs/ReviewDialog", "Dialogs/FeedbackDialog",
/// "Dialogs/EditorFeedbackDialog") and connects the stat trackers' calls to the leaderboards, the achievements
/// and the review prompt. Call once at start-up (again after the registries were cleared).
void InstallGameServices();

}  // namespace umb
