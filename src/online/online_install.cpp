#include "online/online_install.h"

#include "online/online_level_menu.h"
#include "online/function_manager.h"
#include "online/level_board_dialog.h"
#include "persistence/user_default.h"
#include "play/run_recorder.h"
#include "play/ui/play_boards.h"
#include "ui/dialogs/confirm_dialog.h"

namespace umb {

namespace {
Backend* g_backend = nullptr;
}  // namespace

void InstallOnline(Backend* backend) {
  OnlineLevelMenu::Register();
  // The win dialog of a shared level: its board, once this run has been checked, and a race against the record.
  PlayBoards::ConnectBoard([](const std::string& levelId, PlayBoards::Show show) {
    FunctionManager::Instance().GetLevelBoard(levelId, -1, [show](std::optional<LevelBoard> board) {
      if (!board) return show("BEST TIMES\nThe times could not be loaded", false);
      show(LevelBoardDialog::BoardText(*board), board->runState == "verifying");
    });
  });
  PlayBoards::ConnectRace([](const std::string& levelId) {
    // The record as it was downloaded (the level file of the current copy is named by it).
    auto kept = UserDefault::GetAllDownloadedOnlineLevels();
    if (kept.is_array())
      for (const auto& e : kept)
        if (auto rec = OnlineLevelData::ParseStored(e); rec && rec->Id == levelId) return LevelBoardDialog::Race(*rec, false);
    ConfirmDialog::ShowNotice(LevelBoardDialog::kNoGhost);
  });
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
