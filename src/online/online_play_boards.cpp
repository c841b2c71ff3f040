/*
 * Serves the win dialog's board and race: the board comes from the server as finished text with a
 * flag for a run still being verified, and the race starts from the stored download record.
 */
#include "online/online_play_boards.h"

#include "online/function_manager.h"
#include "online/level_board_dialog.h"
#include "persistence/user_default.h"
#include "ui/dialogs/confirm_dialog.h"

namespace umb {

bool OnlinePlayBoards::RequestBoard(const std::string& levelId, Show show) {
  FunctionManager::Instance().GetLevelBoard(levelId, -1, [show](std::optional<LevelBoard> board) {
    if (!board) return show("BEST TIMES\nThe times could not be loaded", false);
    show(LevelBoardDialog::BoardText(*board), board->runState == "verifying");
  });
  return true;
}

bool OnlinePlayBoards::Race(const std::string& levelId) {
  // The record as it was downloaded (the level file of the current copy is named by it).
  auto kept = UserDefault::GetAllDownloadedOnlineLevels();
  // A store that isn't an array, or holds no record with this id, falls through to the notice;
  // entries ParseStored rejects are skipped.
  if (kept.is_array())
    for (const auto& e : kept)
      if (auto rec = OnlineLevelData::ParseStored(e); rec && rec->Id == levelId) {
        LevelBoardDialog::Race(*rec, false);
        return true;
      }
  ConfirmDialog::ShowNotice(LevelBoardDialog::kNoGhost);
  return true;
}

}  // namespace umb
