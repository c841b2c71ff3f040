#pragma once
#include <cstdint>
#include <string>

#include "play/ghost_path.h"

namespace umb {

/// One played run of a level as the server checks it: the finger by level frame in the ".input" form (lines
/// "FRAME down" / "FRAME up"), the level frame the goal was reached in, the character's path (a ghost of it)
/// and the digest of the level document played (empty for built-in levels).
struct RecordedRun {
  std::int64_t frames = 0;
  std::string input;
  GhostPath path;
  std::string levelDigest;
  /// False once something happened that a replay of the finger alone cannot repeat (bought checkpoints, a second
  /// finger taking over): such a run is not sent as a record.
  bool replayable = true;

  bool Won() const { return frames > 0; }
};

}  // namespace umb
