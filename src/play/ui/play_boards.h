#pragma once
#include <functional>
#include <string>

namespace umb {

/// What the win dialog of a shared level needs from the online levels: the level's board of verified times and a
/// race against its record holder's ghost. The app hands the online side's to InstallPlayBoards at start-up.
/// This base has nothing connected: the dialog shows no board and no race button, and a call only writes
/// "<name>: not connected" to the debug log.
class PlayBoards {
 public:
  /// The board as text lines for the level; `pending` while the player's run is still being checked.
  using Show = std::function<void(const std::string& text, bool pending)>;

  virtual ~PlayBoards() = default;
  /// Both the board and the race are there.
  virtual bool Connected();
  /// False (and `show` never called) when not connected.
  virtual bool RequestBoard(const std::string& levelId, Show show);
  /// Plays the level again beside the record holder's ghost; false when not connected.
  virtual bool Race(const std::string& levelId);

  /// What InstallPlayBoards was given, or the unconnected base.
  static PlayBoards& Installed();
};

/// The win dialog uses `boards` from now on; it must live until UninstallPlayBoards (or the next install).
void InstallPlayBoards(PlayBoards& boards);
void UninstallPlayBoards();

}  // namespace umb
