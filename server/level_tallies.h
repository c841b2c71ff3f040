#pragma once
#include <cstdint>
#include <string>

#include "server/sql_database.h"

namespace umb {

/// Likes, dislikes and the difficulty votes of each shared level, counted as the votes come in, so a list
/// record costs one key lookup however popular its level is. The votes themselves stay the truth: each player
/// has one like-or-dislike and one difficulty vote per level, and changing it moves the count.
class LevelTallies {
 public:
  /// The zero tally of a new level.
  static void Create(SqlSession& s, const std::string& levelId);
  /// Records `uid`'s like (1) or dislike (0) of the level and keeps its tally in step.
  static void Rate(SqlSession& s, const std::string& levelId, const std::string& uid, std::int64_t rate);
  /// Records `uid`'s difficulty vote (1 to 3) of the level and keeps its tally in step.
  static void VoteDifficulty(SqlSession& s, const std::string& levelId, const std::string& uid, std::int64_t vote);
  /// Counts the votes of every level that has no tally yet (stores from before the tallies); returns how many.
  static int CountMissing(SqlDatabase& db);

  /// Columns of a level record: mean difficulty, difficulty votes, likes, dislikes (alias `t` joined on `l`).
  static constexpr const char* kColumns =
      "COALESCE(CAST(t.diff_sum AS DOUBLE PRECISION) / NULLIF(t.diff_count, 0), 0), COALESCE(t.diff_count, 0),"
      " COALESCE(t.likes, 0), COALESCE(t.dislikes, 0)";
  static constexpr const char* kJoin = " LEFT JOIN level_tallies t ON t.level_id = l.id ";
};

}  // namespace umb
