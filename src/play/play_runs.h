#pragma once
#include <string>

#include "core/level_play_type.h"
#include "play/recorded_run.h"

namespace umb {

/// Where the run recorder sends each won run once: the online side puts a built-in level's run on that level's
/// board of verified times. The app hands the online side's to InstallPlayRuns at start-up. This base has
/// nothing connected: a won run stays on the device, and the call writes "Won run: not connected" to the debug
/// log and returns false.
class PlayRuns {
 public:
  virtual ~PlayRuns() = default;
  /// `levelIndex` is the built-in level's (-1 for a document level), `onlineId` a shared or own level's id.
  virtual bool ReportWonRun(const RecordedRun& run, LevelPlayType type, int levelIndex, const std::string& onlineId);

  /// What InstallPlayRuns was given, or the unconnected base.
  static PlayRuns& Installed();
};

/// The run recorder reports to `runs` from now on; it must live until UninstallPlayRuns (or the next install).
void InstallPlayRuns(PlayRuns& runs);
void UninstallPlayRuns();

}  // namespace umb
