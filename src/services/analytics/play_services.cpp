/*
 * Supplies the fallback for each service call, a log line and false, and keeps the pointer that
 * decides whether Installed returns the app's object or that fallback. InstallAnalytics switches
 * the sink and the pointer together and UninstallAnalytics clears both, so trackers can call
 * Installed without a null check. They ask again for each call rather than keep the reference,
 * since an install or uninstall changes the answer.
 */
#include "services/analytics/play_services.h"

#include "platform/log/debug.h"
#include "services/analytics/analytics_helper.h"

namespace umb {

namespace {

bool NotConnected(const char* name) {
  Debug::LogDebug(std::string(name) + ": not connected");
  return false;
}

// It holds no data, so one shared instance is enough.
PlayServices& Unconnected() {
  static PlayServices none;
  return none;
}

// Not owned: nothing here deletes it, so its owner must uninstall before destroying it.
PlayServices* g_installed = nullptr;

}  // namespace

bool PlayServices::CheckShowReviewDialog() { return NotConnected("ReviewDialog.CheckShowReviewDialog"); }
bool PlayServices::ReportScore(long long) { return NotConnected("Score leaderboard"); }
bool PlayServices::ReportLevel(long long) { return NotConnected("Level leaderboard"); }
bool PlayServices::reportLevelAchievement(bool) { return NotConnected("reportLevelAchievement"); }
bool PlayServices::reportDeadCountAchievement(bool) { return NotConnected("reportDeadCountAchievement"); }
bool PlayServices::reportJumpAchievements(bool) { return NotConnected("reportJumpAchievements"); }
bool PlayServices::reportHitWallAchievements(bool) { return NotConnected("reportHitWallAchievements"); }
bool PlayServices::ShowWinDialog(const WinInfo&) { return NotConnected("WinLevelDialog"); }
bool PlayServices::CompleteOnlineLevel(const std::string&, float, float, float) {
  return NotConnected("FunctionManager.CompleteOnlineLevel");
}

PlayServices& PlayServices::Installed() { return g_installed ? *g_installed : Unconnected(); }

void InstallAnalytics(std::shared_ptr<IAnalyticsSink> sink, PlayServices& trackers) {
  AnalyticsHelper::Instance().ConnectSink(std::move(sink));
  g_installed = &trackers;
}

void UninstallAnalytics() {
  // Gives up the helper's share of the sink; events go back to the debug log alone.
  AnalyticsHelper::Instance().ConnectSink(nullptr);
  g_installed = nullptr;
}

}  // namespace umb
