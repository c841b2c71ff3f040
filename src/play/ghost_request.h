#pragma once
#include <optional>
#include <string>

#include "play/ghost_path.h"

namespace umb {

/// The ghost the next play of a level races: set by the screen that starts the play (the record holder's run or
/// one's own best), for one level key (LocalRuns::KeyOf). Built-in levels race one's own best unless a ghost was
/// set for them.
class GhostRequest {
 public:
  struct Ghost {
    GhostPath path;
    std::string name;
  };
  static void Set(const std::string& levelKey, GhostPath path, std::string name);
  static void Clear();
  /// The ghost for `levelKey`: the one set for it, else, for a built-in level, the player's own best.
  static std::optional<Ghost> For(const std::string& levelKey);
};

}  // namespace umb
