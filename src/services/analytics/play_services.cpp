#include "services/analytics/play_services.h"

#include "platform/log/debug.h"

namespace umb {

namespace {
struct Connections {
  PlayServices::VoidFn review;
  PlayServices::ScoreFn scoreBoard, levelBoard;
  PlayServices::BoolFn levelAch, deadAch, jumpAch, wallAch;
  PlayServices::WinDialogFn winDialog;
  PlayServices::CompleteOnlineFn completeOnline;
};
Connections& C() {
  static Connections c;
  return c;
}
template <typename Fn, typename... Args>
bool CallOrLog(const Fn& fn, const char* name, Args&&... args) {
  if (!fn) {
    Debug::LogDebug(std::string(name) + ": not connected");
    return false;
  }
  fn(std::forward<Args>(args)...);
  return true;
}
}  // namespace

void PlayServices::ConnectReviewCheck(VoidFn fn) { C().review = std::move(fn); }
void PlayServices::ConnectScoreLeaderboard(ScoreFn fn) { C().scoreBoard = std::move(fn); }
void PlayServices::ConnectLevelLeaderboard(ScoreFn fn) { C().levelBoard = std::move(fn); }
void PlayServices::ConnectLevelAchievement(BoolFn fn) { C().levelAch = std::move(fn); }
void PlayServices::ConnectDeadCountAchievement(BoolFn fn) { C().deadAch = std::move(fn); }
void PlayServices::ConnectJumpAchievements(BoolFn fn) { C().jumpAch = std::move(fn); }
void PlayServices::ConnectHitWallAchievements(BoolFn fn) { C().wallAch = std::move(fn); }
void PlayServices::ConnectWinDialog(WinDialogFn fn) { C().winDialog = std::move(fn); }
void PlayServices::ConnectCompleteOnlineLevel(CompleteOnlineFn fn) { C().completeOnline = std::move(fn); }
void PlayServices::DisconnectAll() { C() = Connections{}; }

bool PlayServices::CheckShowReviewDialog() { return CallOrLog(C().review, "ReviewDialog.CheckShowReviewDialog"); }
bool PlayServices::ReportScore(long long score) { return CallOrLog(C().scoreBoard, "Score leaderboard", score); }
bool PlayServices::ReportLevel(long long level) { return CallOrLog(C().levelBoard, "Level leaderboard", level); }
bool PlayServices::reportLevelAchievement(bool force) {
  return CallOrLog(C().levelAch, "reportLevelAchievement", force);
}
bool PlayServices::reportDeadCountAchievement(bool force) {
  return CallOrLog(C().deadAch, "reportDeadCountAchievement", force);
}
bool PlayServices::reportJumpAchievements(bool force) {
  return CallOrLog(C().jumpAch, "reportJumpAchievements", force);
}
bool PlayServices::reportHitWallAchievements(bool force) {
  return CallOrLog(C().wallAch, "reportHitWallAchievements", force);
}
bool PlayServices::ShowWinDialog(const WinInfo& info) { return CallOrLog(C().winDialog, "WinLevelDialog", info); }
bool PlayServices::CompleteOnlineLevel(const std::string& levelId, float totalTime, float time, float score) {
  return CallOrLog(C().completeOnline, "FunctionManager.CompleteOnlineLevel", levelId, totalTime, time, score);
}

}  // namespace umb
