/*
 * Keeps the counts in level_tallies in step with the votes in rate_votes and diff_votes. A vote
 * locks the tally row, reads the player's earlier vote, writes the new one and adds only the
 * difference to the counts. These steps must share the caller's transaction, since the lock ends
 * with it. CountMissing instead counts the stored votes afresh for levels without a tally.
 */
#include "server/level_tallies.h"

#include <optional>

namespace umb {
namespace {

// The level's tally row, locked until the transaction ends: two votes on one level count one after the other,
// each seeing the vote the other made.
void Lock(SqlSession& s, const std::string& levelId) {
  // The row has to exist first: an UPDATE that matches no row locks nothing.
  s.Exec("INSERT INTO level_tallies (level_id) VALUES (?) ON CONFLICT DO NOTHING", {levelId});
  s.Exec("UPDATE level_tallies SET likes = likes WHERE level_id = ?", {levelId});
}

std::optional<std::int64_t> OldVote(SqlSession& s, const char* table, const char* column, const std::string& levelId,
                                    const std::string& uid) {
  auto r = s.Exec(std::string("SELECT ") + column + " FROM " + table + " WHERE level_id = ? AND uid = ?", {levelId, uid});
  if (r.rows.empty()) return std::nullopt;
  return ColumnInt(r.rows[0], 0);
}

}  // namespace

void LevelTallies::Create(SqlSession& s, const std::string& levelId) {
  s.Exec("INSERT INTO level_tallies (level_id) VALUES (?) ON CONFLICT DO NOTHING", {levelId});
}

void LevelTallies::Rate(SqlSession& s, const std::string& levelId, const std::string& uid, std::int64_t rate) {
  Lock(s, levelId);
  auto old = OldVote(s, "rate_votes", "rate", levelId, uid);
  // An empty optional never equals a number, so a first vote goes on; a repeated vote changes
  // neither table.
  if (old == rate) return;
  s.Exec("INSERT INTO rate_votes (level_id, uid, rate) VALUES (?, ?, ?)"
         " ON CONFLICT (level_id, uid) DO UPDATE SET rate = excluded.rate",
         {levelId, uid, rate});
  // A dislike turned into a like gives likes 1 - 0 = 1 and dislikes 0 - 1 = -1; a first like gives
  // 1 and 0.
  std::int64_t likes = (rate == 1) - (old == 1), dislikes = (rate == 0) - (old == 0);
  s.Exec("UPDATE level_tallies SET likes = likes + ?, dislikes = dislikes + ? WHERE level_id = ?",
         {likes, dislikes, levelId});
}

void LevelTallies::VoteDifficulty(SqlSession& s, const std::string& levelId, const std::string& uid, std::int64_t vote) {
  Lock(s, levelId);
  auto old = OldVote(s, "diff_votes", "vote", levelId, uid);
  if (old == vote) return;
  s.Exec("INSERT INTO diff_votes (level_id, uid, vote) VALUES (?, ?, ?)"
         " ON CONFLICT (level_id, uid) DO UPDATE SET vote = excluded.vote",
         {levelId, uid, vote});
  // Changing 1 to 3 adds 2 to the sum and 0 to the count; a first vote of 3 adds 3 and 1.
  std::int64_t sum = vote - old.value_or(0), count = old ? 0 : 1;
  s.Exec("UPDATE level_tallies SET diff_sum = diff_sum + ?, diff_count = diff_count + ? WHERE level_id = ?",
         {sum, count, levelId});
}

int LevelTallies::CountMissing(SqlDatabase& db) {
  int count = 0;
  db.Transaction([&](SqlSession& s) {
    // SUM over no votes is NULL, hence its COALESCE; COUNT gives 0 by itself.
    auto r = s.Exec(
        "INSERT INTO level_tallies (level_id, likes, dislikes, diff_sum, diff_count)"
        " SELECT l.id,"
        " (SELECT COUNT(*) FROM rate_votes r WHERE r.level_id = l.id AND r.rate = 1),"
        " (SELECT COUNT(*) FROM rate_votes r WHERE r.level_id = l.id AND r.rate = 0),"
        " COALESCE((SELECT SUM(d.vote) FROM diff_votes d WHERE d.level_id = l.id), 0),"
        " (SELECT COUNT(*) FROM diff_votes d WHERE d.level_id = l.id)"
        " FROM levels l WHERE NOT EXISTS (SELECT 1 FROM level_tallies t WHERE t.level_id = l.id)");
    count = static_cast<int>(r.affected);
  });
  return count;
}

}  // namespace umb
