#pragma once
#include "play/ui/play_boards.h"

namespace umb {

/// The win dialog's board and race from the online levels: the server's board of verified times for the level
/// (pending until this run has been checked) and a race against the record holder's ghost on the downloaded copy.
class OnlinePlayBoards : public PlayBoards {
 public:
  bool Connected() override { return true; }
  bool RequestBoard(const std::string& levelId, Show show) override;
  bool Race(const std::string& levelId) override;
};

}  // namespace umb
