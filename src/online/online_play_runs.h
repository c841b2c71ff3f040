#pragma once
#include "play/play_runs.h"

namespace umb {

/// Won runs for the online boards: a won built-in level's run goes to that level's board of verified times
/// (when signed in). A shared level's run goes with its completion report instead, and a run a replay of the
/// finger cannot repeat goes nowhere.
class OnlinePlayRuns : public PlayRuns {
 public:
  bool ReportWonRun(const RecordedRun& run, LevelPlayType type, int levelIndex, const std::string& onlineId) override;
};

}  // namespace umb
