#pragma once
#include <functional>
#include <string>

namespace umb {

/// What the stat trackers need from Parts built elsewhere: the review prompt, leaderboards and achievements,
/// the win dialog and the online completion report. Their owners connect them at start-up; until then each
/// call writes "<name>: not connected" to the debug log and returns false. Nothing is pretended done.
class PlayServices {
 public:
  struct WinInfo {
    int attemptCount = 0;
    float totalPlayTime = 0;
    float winTime = 0;
    int score = -1;
    float difficulty = 0;
  };
  using VoidFn = std::function<void()>;
  using BoolFn = std::function<void(bool)>;
  using ScoreFn = std::function<void(long long)>;
  using WinDialogFn = std::function<void(const WinInfo&)>;
  using CompleteOnlineFn =
      std::function<void(const std::string& levelId, float totalTime, float time, float score)>;

  static void ConnectReviewCheck(VoidFn fn);
  static void ConnectScoreLeaderboard(ScoreFn fn);
  static void ConnectLevelLeaderboard(ScoreFn fn);
  static void ConnectLevelAchievement(BoolFn fn);
  static void ConnectDeadCountAchievement(BoolFn fn);
  static void ConnectJumpAchievements(BoolFn fn);
  static void ConnectHitWallAchievements(BoolFn fn);
  static void ConnectWinDialog(WinDialogFn fn);
  static void ConnectCompleteOnlineLevel(CompleteOnlineFn fn);
  static void DisconnectAll();

  /// ReviewDialog.CheckShowReviewDialog.
  static bool CheckShowReviewDialog();
  static bool ReportScore(long long score);
  static bool ReportLevel(long long level);
  static bool reportLevelAchievement(bool force);
  static bool reportDeadCountAchievement(bool force);
  static bool reportJumpAchievements(bool force);
  static bool reportHitWallAchievements(bool force);
  static bool ShowWinDialog(const WinInfo& info);
  /// FunctionManager.CompleteOnlineLevel without a callback.
  static bool CompleteOnlineLevel(const std::string& levelId, float totalTime, float time, float score);
};

}  // namespace umb
