#pragma once
#include "services/analytics/play_services.h"

namespace umb {

/// The stat trackers' reports met by the game services: the review prompt, both leaderboards and the
/// achievements. The win dialog and the online report stay unconnected here; the app adds them.
class GameCenterPlayServices : public PlayServices {
 public:
  bool CheckShowReviewDialog() override;
  bool ReportScore(long long score) override;
  bool ReportLevel(long long level) override;
  bool reportLevelAchievement(bool force) override;
  bool reportDeadCountAchievement(bool force) override;
  bool reportJumpAchievements(bool force) override;
  bool reportHitWallAchievements(bool force) override;
};

}  // namespace umb
