/*
 * Keeps the times of a win from TrackLevelCompleted until LoadNextScreen shows them in the win
 * dialog, so the two must run in that order.
 */
#include "services/analytics/editor_stat_tracker.h"

#include "persistence/user_default.h"
#include "services/analytics/play_services.h"

namespace umb {

void EditorStatTracker::TrackLevelCompleted(int /*level*/, float gameTime, float levelTime) {
  _winTime = gameTime;
  _totalPlayTime = levelTime;
}

void EditorStatTracker::LoadNextScreen() {
  std::string id = UserDefault::GetCurrentEditLevelId();
  // Without a stored level id there is nothing to mark, but the dialog is still requested.
  if (!id.empty()) {
    UserDefault::SetEditorLevelVerify(id, true);
    UserDefault::Flush();
  }
  // Score -1 and difficulty 0 repeat WinInfo's defaults, as no score is worked out here.
  PlayServices::Installed().ShowWinDialog({_attemptCount, _totalPlayTime, _winTime, -1, 0});
}

}  // namespace umb
