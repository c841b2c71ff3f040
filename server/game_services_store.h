#pragma once
#include <nlohmann/json.hpp>
#include <string>

#include "server/player.h"
#include "server/sql_database.h"

namespace umb {

/// Leaderboards (best value kept per player) and achievements (percent and incremental steps) of game-services players.
class GameServicesStore {
 public:
  explicit GameServicesStore(SqlDatabase& db) : _db(db) {}

  static bool IsValidId(const std::string& id);

  /// Keeps the better of the stored and the new value; returns the player's best.
  std::int64_t SubmitScore(const std::string& board, std::int64_t value, const Player& player);
  /// [{"rank", "player_id", "name", "value"}], best first; ties share the order of their first submission.
  nlohmann::json Top(const std::string& board, int count);
  /// {"rank": n, "value": v}, rank -1 when the player has no score.
  nlohmann::json OwnRank(const std::string& board, const Player& player);

  nlohmann::json ReportPercent(const std::string& id, double percent, const Player& player);
  nlohmann::json Increment(const std::string& id, std::int64_t steps, const Player& player);
  nlohmann::json Achievements(const Player& player);

 private:
  SqlDatabase& _db;
};

}  // namespace umb
