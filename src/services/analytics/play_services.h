#pragma once
#include <memory>
#include <string>

namespace umb {

class IAnalyticsSink;

/// What the stat trackers need from Parts built elsewhere: the review prompt, leaderboards and achievements,
/// the win dialog and the online completion report. The app builds one and hands it to InstallAnalytics at
/// start-up. This base has nothing connected: each call writes "<name>: not connected" to the debug log and
/// returns false (nothing is pretended done), so a fake overrides only what its test watches.
class PlayServices {
 public:
  struct WinInfo {
    int attemptCount = 0;
    float totalPlayTime = 0;
    float winTime = 0;
    int score = -1;
    float difficulty = 0;
  };
  virtual ~PlayServices() = default;

  /// ReviewDialog.CheckShowReviewDialog.
  virtual bool CheckShowReviewDialog();
  virtual bool ReportScore(long long score);
  virtual bool ReportLevel(long long level);
  virtual bool reportLevelAchievement(bool force);
  virtual bool reportDeadCountAchievement(bool force);
  virtual bool reportJumpAchievements(bool force);
  virtual bool reportHitWallAchievements(bool force);
  virtual bool ShowWinDialog(const WinInfo& info);
  /// FunctionManager.CompleteOnlineLevel without a callback.
  virtual bool CompleteOnlineLevel(const std::string& levelId, float totalTime, float time, float score);

  /// What InstallAnalytics was given, or the unconnected base.
  static PlayServices& Installed();
};

/// Analytics events go to `sink` (null: the debug log only) and the stat trackers use `trackers`, which must
/// live until UninstallAnalytics (or the next install).
void InstallAnalytics(std::shared_ptr<IAnalyticsSink> sink, PlayServices& trackers);
void UninstallAnalytics();

}  // namespace umb
