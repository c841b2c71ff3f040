#pragma once

namespace umb {

class Backend;
class GameServices;
class SignInListener;

/// Registers the service windows ("Dialogs/SignInDialog", "Dialogs/LeaderboardDialog",
/// "Dialogs/AchievementsDialog", "Dialogs/ReviewDialog", "Dialogs/FeedbackDialog",
/// "Dialogs/EditorFeedbackDialog") and hands the services their collaborators: the backend (the windows'
/// reachability tests), the game services (sign-in, leaderboards, achievements; null without a server of ours) and
/// who hears of a new user id. Each may be null and must live until the next call or UninstallGameServices.
/// Call again to switch them (a second player in tests).
void InstallGameServices(Backend* backend, GameServices* services, SignInListener* signIn = nullptr);
void UninstallGameServices();

}  // namespace umb
