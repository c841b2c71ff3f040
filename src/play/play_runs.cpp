/*
 * Keeps one process-wide pointer to the installed receiver of won runs. Installed() falls back to
 * a static base object, so a caller gets a usable reference either way.
 */
#include "play/play_runs.h"

#include "platform/log/debug.h"

namespace umb {

namespace {
PlayRuns*& Current() {
  static PlayRuns* current = nullptr;
  return current;
}
}  // namespace

bool PlayRuns::ReportWonRun(const RecordedRun&, LevelPlayType, int, const std::string&) {
  Debug::Log("Won run: not connected");
  return false;
}

PlayRuns& PlayRuns::Installed() {
  static PlayRuns none;
  return Current() ? *Current() : none;
}

void InstallPlayRuns(PlayRuns& runs) { Current() = &runs; }
void UninstallPlayRuns() { Current() = nullptr; }

}  // namespace umb
