#pragma once
#include <functional>
#include <string>

namespace umb {

/// What the win dialog of a shared level needs from the online levels: the level's board of verified times and a
/// race against its record holder's ghost. The online module connects both at start-up; until then the dialog
/// shows no board and no race button.
class PlayBoards {
 public:
  /// The board as text lines for `levelId`; `pending` while the player's run is still being checked.
  using Show = std::function<void(const std::string& text, bool pending)>;
  using BoardFn = std::function<void(const std::string& levelId, Show show)>;
  /// Plays the level again beside the record holder's ghost.
  using RaceFn = std::function<void(const std::string& levelId)>;

  static void ConnectBoard(BoardFn fn);
  static void ConnectRace(RaceFn fn);
  static void DisconnectAll();
  static bool Connected();
  /// False (and `show` never called) when not connected.
  static bool RequestBoard(const std::string& levelId, Show show);
  static bool Race(const std::string& levelId);
};

}  // namespace umb
