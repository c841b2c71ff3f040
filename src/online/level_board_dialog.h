#pragma once
#include <optional>
#include <string>

#include "online/level_board.h"
#include "online/online_level_data.h"
#include "ui/dialogs/dialog.h"

namespace umb {

class Button;
class Text;

/// A shared level's board of verified times: the best ten, the player's own rank, what the server made of the
/// player's last run, and races against the record holder's ghost or the player's own best.
class LevelBoardDialog : public Dialog {
 public:
  static constexpr const char* kTemplatePath = "Dialogs/LevelBoardDialog";
  static constexpr const char* kNoGhost = "There is no verified run to race yet";

  static LevelBoardDialog* ShowDialog(const OnlineLevelData& level);
  /// The board's lines as the win dialog and this dialog show them.
  static std::string BoardText(const LevelBoard& board);
  /// Plays `level` beside the ghost of its record holder (or of the player's own best), fetching the level file
  /// first when there is no current copy.
  static void Race(const OnlineLevelData& level, bool ownBest);

  void SetBoard(const LevelBoard& board);
  const OnlineLevelData& Level() const { return _level; }

  void OnButtonRaceRecordTouched();
  void OnButtonRaceMineTouched();
  void OnButtonCloseTouched();

  Text* _title = nullptr;
  Text* _rows = nullptr;
  Text* _times = nullptr;
  Text* _mine = nullptr;
  Text* _run = nullptr;
  Button* _btnRaceRecord = nullptr;
  Button* _btnRaceMine = nullptr;

  static GameObject* BuildTemplate(Transform* parent);

 private:
  OnlineLevelData _level;
};

}  // namespace umb
