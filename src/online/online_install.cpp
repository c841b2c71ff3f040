#include "online/online_install.h"

#include "online/online_level_menu.h"
#include "online/function_manager.h"
#include "play/run_recorder.h"

namespace umb {

namespace {
Backend* g_backend = nullptr;
}  // namespace

void InstallOnline(Backend* backend) {
  OnlineLevelMenu::Register();
  // A won built-in level's run, for that level's board of verified times (when signed in).
  RunRecorder::SetWinListener([](const RecordedRun& run, LevelPlayType type, int levelIndex, const std::string&) {
    if (type == LevelPlayType::Normal && levelIndex >= 0 && run.replayable)
      FunctionManager::Instance().SubmitBuiltInRun(levelIndex, run, nullptr);
  });
  UseOnlineBackend(backend);
}

void UninstallOnline() { UseOnlineBackend(nullptr); }

void UseOnlineBackend(Backend* backend) { g_backend = backend; }

Backend* OnlineBackend() { return g_backend; }

}  // namespace umb
