#pragma once
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace umb {

/// A level's board of verified runs as the server answers "getLevelBoard": the best ten times, how many
/// players have one, the player's own rank and what the check made of the player's last run.
struct LevelBoard {
  struct Entry {
    int rank = 0;
    std::string name;
    std::int64_t frames = 0;
  };
  std::vector<Entry> top;
  std::int64_t count = 0;
  int myRank = -1;  // -1 without a verified run
  std::int64_t myFrames = 0;
  std::string runState;  // "verifying", "accepted", "refused" or empty when the player sent none
  std::string runReason;

  /// Nothing sensible is dropped: a malformed answer gives an empty board.
  static LevelBoard Parse(const nlohmann::json& result);
  /// "12.35" for a time of frames at 60 a second.
  static std::string TimeText(std::int64_t frames);
};

}  // namespace umb
