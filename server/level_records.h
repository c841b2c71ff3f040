#pragma once
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "server/function_args.h"
#include "server/player.h"
#include "server/sql_database.h"

namespace umb {

class LevelVerification;

/// Per-level boards of verified runs: each player's best, the top ten and the player's own rank, and the ghost
/// of a run on it. Shared levels are named by "level_id", built-in levels by "level" (1 to 100). A run counts
/// only once the verifier has seen it reach the goal in exactly the frames it claims.
class LevelRecords {
 public:
  static constexpr int kTopCount = 10;

  LevelRecords(SqlDatabase& db, LevelVerification& verification) : _db(db), _verification(verification) {}

  /// Queues a run for the check, replacing the player's earlier one that waits (inside the caller's transaction;
  /// Wake the verification after the commit).
  static void Queue(SqlSession& s, const std::string& levelKey, const std::string& uid, const FunctionArgs::Run& run);
  /// "submitLevelRun": a won built-in level's run. {"state": "verifying"}.
  nlohmann::json SubmitBuiltIn(const nlohmann::json& data, const Player& player);
  /// "getLevelBoard": {"top": [{"rank", "name", "frames"}], "count", "me": {"rank", "frames"} (rank -1 without a
  /// record), "run": the caller's last run {"state", "reason", "frames"} or null}.
  nlohmann::json Board(const nlohmann::json& data, const std::optional<Player>& player);
  /// "getLevelGhost": the path of the run at "rank" (1 by default) or, with "mine": true, the caller's own:
  /// {"name", "frames", "rank", "path"}; 404 when there is none.
  nlohmann::json Ghost(const nlohmann::json& data, const std::optional<Player>& player);

  /// The verified times held under the player name `userName`, newest first (at most kMaxPlayerRecords), each
  /// with its rank on its board: {"level_id", "level_name"} for a listed shared level or {"level": N} for a
  /// built-in one, "frames", "rank". Times on hidden or waiting levels are left out.
  nlohmann::json PlayerRecords(const std::string& userName);
  static constexpr int kMaxPlayerRecords = 100;

  /// The store key of the level a request names: a listed shared level's id or "b" and three digits.
  static std::string LevelKey(SqlSession& s, const nlohmann::json& data);

 private:
  SqlDatabase& _db;
  LevelVerification& _verification;
};

}  // namespace umb
