#include "online/online_install.h"

#include "core/flow_services.h"
#include "online/auth_manager.h"
#include "online/function_manager.h"
#include "online/online_level_menu.h"
#include "online/upload_manager.h"
#include "play/run_recorder.h"
#include "services/analytics/play_services.h"
#include "services/game_center/game_center_helper.h"

namespace umb {

void InstallOnline() {
  OnlineLevelMenu::Register();
  FlowServices::ConnectReadLevelFile([](const std::string& fileName) { return UploadManager::ReadFile(fileName); });
  // The winning run goes with the completion; the server puts it on the level's board once it has seen it win.
  PlayServices::ConnectCompleteOnlineLevel([](const std::string& levelId, float totalTime, float time, float score) {
    std::optional<RecordedRun> run;
    if (RunRecorder* recorder = RunRecorder::instance) run = recorder->RunSoFar();
    FunctionManager::Instance().CompleteOnlineLevel(levelId, totalTime, time, score, nullptr, run ? &*run : nullptr);
  });
  // A won built-in level's run, for that level's board of verified times (when signed in).
  RunRecorder::SetWinListener([](const RecordedRun& run, LevelPlayType type, int levelIndex, const std::string&) {
    if (type == LevelPlayType::Normal && levelIndex >= 0 && run.replayable)
      FunctionManager::Instance().SubmitBuiltInRun(levelIndex, run, nullptr);
  });
  GameCenterHelper::ConnectUserIdRefresh([](const std::string&) {
    if (AuthManager* auth = AuthManager::Live()) auth->UpdateUserId();
  });
}

}  // namespace umb
