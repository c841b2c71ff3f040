/*
 * Passes a won built-in level's run to the server without waiting for an answer, and returns false
 * for runs it declines.
 */
#include "online/online_play_runs.h"

#include "online/function_manager.h"

namespace umb {

bool OnlinePlayRuns::ReportWonRun(const RecordedRun& run, LevelPlayType type, int levelIndex, const std::string&) {
  if (type != LevelPlayType::Normal || levelIndex < 0 || !run.replayable) return false;
  FunctionManager::Instance().SubmitBuiltInRun(levelIndex, run, nullptr);
  return true;
}

}  // namespace umb
