#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/services/game_services.h"
#include "ui/dialogs/dialog.h"

namespace umb {

class Image;
class SegmentedControl;
class Text;

/// The platform's leaderboard screen: the best entries of the best-score or the best-level board, the
/// player's own row marked, and the player's own rank and value below (also when not among the best).
class LeaderboardDialog : public Dialog {
 public:
  static constexpr const char* kTemplatePath = "Dialogs/LeaderboardDialog";
  static constexpr int kTopCount = 10;
  enum class Board { BestScore = 0, BestLevel = 1 };

  /// Created, shown and loading the best-score board; null when the template is missing.
  static LeaderboardDialog* ShowDialog(Board board = Board::BestScore);

  /// Shows `board` and loads it from the game services.
  void SetBoard(Board board);
  Board board() const { return _board; }
  /// Both the list and the own entry have arrived (or failed) for the shown board.
  bool isLoaded() const { return _topLoaded && _ownLoaded; }
  const std::vector<LeaderboardEntry>& entries() const { return _entries; }
  const LeaderboardEntry& ownEntry() const { return _own; }
  const std::string& StatusText() const;
  const std::string& OwnText() const;
  void OnButtonCloseTouched();

  struct Row {
    GameObject* object = nullptr;
    Image* highlight = nullptr;
    Text* rank = nullptr;
    Text* name = nullptr;
    Text* value = nullptr;
  };
  // Parts of the template.
  SegmentedControl* _boardControl = nullptr;
  Text* _valueHeader = nullptr;
  std::array<Row, kTopCount> _rows{};
  Text* _statusText = nullptr;
  Text* _ownText = nullptr;

  static GameObject* BuildTemplate(Transform* parent);

 private:
  void Refresh();
  std::string FormatValue(std::int64_t value) const;

  Board _board = Board::BestScore;
  std::vector<LeaderboardEntry> _entries;
  LeaderboardEntry _own{-1, "", "", 0};
  bool _topLoaded = false, _ownLoaded = false, _failed = false, _unreachable = false;
  int _generation = 0;
};

}  // namespace umb
