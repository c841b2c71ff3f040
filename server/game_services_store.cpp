/*
 * Keeps leaderboard scores and achievement progress in SQL, one row per player and board or
 * achievement. Writes are upserts whose conflict clause holds the rule: a score or percentage only
 * rises, while steps add up. Where a caller needs the resulting value, it is read back in the same
 * transaction. Ids are not checked inside these methods, so IsValidId is for the caller to apply.
 */
#include "server/game_services_store.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "server/api_error.h"
#include "server/crypto_utils.h"

namespace umb {

bool GameServicesStore::IsValidId(const std::string& id) {
  if (id.empty() || id.size() > 64) return false;
  return std::all_of(id.begin(), id.end(), [](unsigned char c) { return std::isalnum(c) || c == '_' || c == '.' || c == '-'; });
}

std::int64_t GameServicesStore::SubmitScore(const std::string& board, std::int64_t value, const Player& player) {
  std::int64_t best = value;
  _db.Transaction([&](SqlSession& s) {
    s.Exec("INSERT INTO scores (board, uid, best, updated) VALUES (?, ?, ?, ?)"
           " ON CONFLICT (board, uid) DO UPDATE SET best = excluded.best, updated = excluded.updated"
           " WHERE excluded.best > scores.best",
           {board, player.uid, value, NowMillis()});
    // Reading back gives the true best when the upsert changed nothing: with 90 stored, submitting
    // 70 returns 90.
    auto r = s.Exec("SELECT best FROM scores WHERE board = ? AND uid = ?", {board, player.uid});
    best = ColumnInt(r.rows.at(0), 0);
  });
  return best;
}

nlohmann::json GameServicesStore::Top(const std::string& board, int count) {
  nlohmann::json out = nlohmann::json::array();
  _db.Transaction([&](SqlSession& s) {
    auto r = s.Exec(
        "SELECT p.services_id, p.display_name, sc.best FROM scores sc JOIN players p ON p.uid = sc.uid"
        " WHERE sc.board = ? ORDER BY sc.best DESC, sc.updated ASC LIMIT ?",
        {board, static_cast<std::int64_t>(count)});
    std::int64_t rank = 0;
    for (const auto& row : r.rows)
      out.push_back({{"rank", ++rank}, {"player_id", ColumnText(row, 0)}, {"name", ColumnText(row, 1)},
                     {"value", ColumnInt(row, 2)}});
  });
  return out;
}

nlohmann::json GameServicesStore::OwnRank(const std::string& board, const Player& player) {
  nlohmann::json out = {{"rank", -1}, {"value", 0}};
  _db.Transaction([&](SqlSession& s) {
    auto mine = s.Exec("SELECT best FROM scores WHERE board = ? AND uid = ?", {board, player.uid});
    if (mine.rows.empty()) return;
    std::int64_t best = ColumnInt(mine.rows[0], 0);
    auto above = s.Exec("SELECT COUNT(*) FROM scores WHERE board = ? AND best > ?", {board, best});
    // The rank is one more than the number of strictly better scores, so ties share it. For bests
    // of 90, 80, 80 and 70 the ranks are 1, 2, 2 and 4, where Top numbers the same rows 1 to 4.
    out = {{"rank", ColumnInt(above.rows.at(0), 0) + 1}, {"value", best}};
  });
  return out;
}

nlohmann::json GameServicesStore::ReportPercent(const std::string& id, double percent, const Player& player) {
  // NaN must be caught before the clamp, which does not bring it into range.
  if (!std::isfinite(percent)) throw ApiError(400, "percent must be a number");
  percent = std::clamp(percent, 0.0, 100.0);
  _db.Transaction([&](SqlSession& s) {
    s.Exec("INSERT INTO achievements (uid, id, percent, steps, updated) VALUES (?, ?, ?, 0, ?)"
           " ON CONFLICT (uid, id) DO UPDATE SET percent = excluded.percent, updated = excluded.updated"
           " WHERE excluded.percent > achievements.percent",
           {player.uid, id, percent, NowMillis()});
  });
  // The answer is true even when the stored percentage was already higher and stayed as it was.
  return true;
}

nlohmann::json GameServicesStore::Increment(const std::string& id, std::int64_t steps, const Player& player) {
  if (steps < 1 || steps > 1000000) throw ApiError(400, "steps must be 1 to 1000000");
  std::int64_t total = 0;
  _db.Transaction([&](SqlSession& s) {
    // The sum is formed inside the statement, so it does not rest on a total read earlier. The
    // percent column is left as it is.
    s.Exec("INSERT INTO achievements (uid, id, percent, steps, updated) VALUES (?, ?, 0, ?, ?)"
           " ON CONFLICT (uid, id) DO UPDATE SET steps = achievements.steps + excluded.steps, updated = excluded.updated",
           {player.uid, id, steps, NowMillis()});
    total = ColumnInt(s.Exec("SELECT steps FROM achievements WHERE uid = ? AND id = ?", {player.uid, id}).rows.at(0), 0);
  });
  return {{"steps", total}};
}

nlohmann::json GameServicesStore::Achievements(const Player& player) {
  nlohmann::json out = nlohmann::json::array();
  _db.Transaction([&](SqlSession& s) {
    auto r = s.Exec("SELECT id, percent, steps FROM achievements WHERE uid = ? ORDER BY id", {player.uid});
    for (const auto& row : r.rows)
      out.push_back({{"id", ColumnText(row, 0)}, {"percent", ColumnDouble(row, 1)}, {"steps", ColumnInt(row, 2)}});
  });
  return out;
}

}  // namespace umb
