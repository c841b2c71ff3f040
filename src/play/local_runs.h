#pragma once
#include <optional>
#include <string>

#include "core/level_play_type.h"
#include "play/recorded_run.h"

namespace umb {

/// The player's own best run of each level, kept in the profile folder ("run_<level key>.json", written
/// atomically), for the ghost of one's own best. Off until the game turns it on: tools and tests that play levels
/// neither read nor write a player's runs.
class LocalRuns {
 public:
  static void Enable(bool on);
  static bool Enabled();
  /// "b" and the built-in level's three-digit number, a shared level's online id, or "e_" and the key of the
  /// player's own level in editor test play (`id` is the online id or that key); empty when it names no file.
  static std::string KeyOf(LevelPlayType type, int levelIndex, const std::string& id);
  /// The kept run; nothing when there is none, when it is damaged or when the store is off.
  static std::optional<RecordedRun> Best(const std::string& key);
  /// Keeps `run` when it won and is faster than the kept one; true when it was kept.
  static bool Offer(const std::string& key, const RecordedRun& run);
};

}  // namespace umb
