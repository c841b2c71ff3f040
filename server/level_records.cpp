/*
 * Queues recorded runs for verification and answers questions about the verified ones: a level's
 * board, a player's records and the path of a single run. Submissions wait in run_submissions,
 * while boards and ghosts read run_records, so a queued run does not show up as a record here.
 * LevelKey turns a request into the key that both tables share. Ranks follow one order throughout:
 * frames, then achieved, then uid.
 */
#include "server/level_records.h"

#include <cstdio>
#include <cstdlib>

#include "server/api_error.h"
#include "server/crypto_utils.h"
#include "server/level_verification.h"

namespace umb {

using nlohmann::json;

// A "level" number wins over "level_id" when both are given. Numbers are padded to three digits,
// so 7 becomes "b007" and 100 becomes "b100"; PlayerRecords relies on that length of four. A
// shared level must be listed, so a hidden one answers 404 just like an unknown one.
std::string LevelRecords::LevelKey(SqlSession& s, const json& data) {
  if (!FunctionArgs::Field(data, "level").is_null()) {
    char key[8];
    std::snprintf(key, sizeof key, "b%03d", static_cast<int>(FunctionArgs::Integer(data, "level", 1, 100)));
    return key;
  }
  std::string id = FunctionArgs::Text(data, "level_id", 64, true);
  if (!FunctionArgs::IsLevelId(id) || s.Exec("SELECT 1 FROM levels WHERE id = ? AND listed = 1", {id}).rows.empty())
    throw ApiError(404, "no such level");
  return id;
}

// Keeps one submission per level and player. A newer run overwrites the older one whatever its
// time or state, and goes back to "verifying" with an empty reason, a new token and no claim, just
// as a first submission would.
void LevelRecords::Queue(SqlSession& s, const std::string& levelKey, const std::string& uid, const FunctionArgs::Run& run) {
  s.Exec("INSERT INTO run_submissions (level_id, uid, frames, digest, recording, state, reason, token, claimed_until, submitted)"
         " VALUES (?, ?, ?, ?, ?, 'verifying', '', ?, 0, ?) ON CONFLICT (level_id, uid) DO UPDATE SET"
         " frames = excluded.frames, digest = excluded.digest, recording = excluded.recording, state = 'verifying',"
         " reason = '', token = excluded.token, claimed_until = 0, submitted = excluded.submitted",
         {levelKey, uid, run.frames, run.digest, run.recording, RandomHex(8), NowMillis()});
}

json LevelRecords::SubmitBuiltIn(const json& data, const Player& player) {
  FunctionArgs::Run run = *FunctionArgs::ReadRun(data, true);
  FunctionArgs::CheckUid(data, player);
  _db.Transaction([&](SqlSession& s) { Queue(s, LevelKey(s, data), player.uid, run); });
  // Woken after the transaction, so the queued row is already committed when the verification
  // looks for it.
  _verification.Wake();
  return {{"state", "verifying"}};
}

json LevelRecords::Board(const json& data, const std::optional<Player>& player) {
  json out;
  _db.Transaction([&](SqlSession& s) {
    // The top, the count, the rank and the run's state must agree: one answer, not five moments.
    s.ReadOneMoment();
    std::string key = LevelKey(s, data);
    json top = json::array();
    auto r = s.Exec("SELECT user_name, frames FROM run_records WHERE level_id = ? ORDER BY frames, achieved, uid LIMIT ?",
                    {key, static_cast<std::int64_t>(kTopCount)});
    std::int64_t rank = 0;
    for (const auto& row : r.rows)
      top.push_back({{"rank", ++rank}, {"name", ColumnText(row, 0)}, {"frames", ColumnInt(row, 1)}});
    // These are the answers for a caller without a token, or without a record or a submission:
    // rank -1 and a null run.
    out = {{"top", top},
           {"count", ColumnInt(s.Exec("SELECT COUNT(*) FROM run_records WHERE level_id = ?", {key}).rows.at(0), 0)},
           {"me", {{"rank", -1}}},
           {"run", nullptr}};
    if (!player) return;
    auto mine = s.Exec("SELECT frames, achieved FROM run_records WHERE level_id = ? AND uid = ?", {key, player->uid});
    if (!mine.rows.empty()) {
      std::int64_t frames = ColumnInt(mine.rows[0], 0), achieved = ColumnInt(mine.rows[0], 1);
      // Ranked as the top list orders: by time, then by who got there first.
      auto above = s.Exec("SELECT COUNT(*) FROM run_records WHERE level_id = ? AND (frames < ? OR (frames = ? AND"
                          " (achieved < ? OR (achieved = ? AND uid < ?))))",
                          {key, frames, frames, achieved, achieved, player->uid});
      out["me"] = {{"rank", ColumnInt(above.rows.at(0), 0) + 1}, {"frames", frames}};
    }
    // The latest submission is reported apart from the record, so its frames can differ from those
    // under "me".
    auto run = s.Exec("SELECT state, reason, frames FROM run_submissions WHERE level_id = ? AND uid = ?", {key, player->uid});
    if (!run.rows.empty())
      out["run"] = {{"state", ColumnText(run.rows[0], 0)}, {"reason", ColumnText(run.rows[0], 1)},
                    {"frames", ColumnInt(run.rows[0], 2)}};
  });
  return out;
}

json LevelRecords::PlayerRecords(const std::string& userName) {
  json out = json::array();
  _db.Transaction([&](SqlSession& s) {
    out = json::array();
    // Built-in levels' keys are "b" and three digits, shorter than any shared level's id. The rank counts the
    // records ahead in the board's own order: time, then who got there first.
    auto r = s.Exec(
        "SELECT r.level_id, l.name, r.frames, (SELECT COUNT(*) FROM run_records o WHERE o.level_id = r.level_id AND"
        " (o.frames < r.frames OR (o.frames = r.frames AND (o.achieved < r.achieved OR (o.achieved = r.achieved AND"
        " o.uid < r.uid))))) + 1 FROM run_records r LEFT JOIN levels l ON l.id = r.level_id WHERE r.user_name = ?"
        " AND (l.listed = 1 OR (l.id IS NULL AND LENGTH(r.level_id) = 4)) ORDER BY r.achieved DESC, r.level_id"
        " LIMIT ?",
        {userName, static_cast<std::int64_t>(kMaxPlayerRecords)});
    for (const auto& row : r.rows) {
      std::string key = ColumnText(row, 0);
      json e = {{"frames", ColumnInt(row, 2)}, {"rank", ColumnInt(row, 3)}};
      // Reverses LevelKey: "b007" gives level 7, because atoi reads the digits after the letter
      // and ignores the leading zeros.
      if (key.size() == 4 && key[0] == 'b') {
        e["level"] = std::atoi(key.c_str() + 1);
      } else {
        e["level_id"] = key;
        e["level_name"] = ColumnText(row, 1);
      }
      out.push_back(std::move(e));
    }
  });
  return out;
}

json LevelRecords::Ghost(const json& data, const std::optional<Player>& player) {
  // A "mine" that is absent or not a boolean counts as false, and the run is then chosen by rank,
  // the best one by default.
  bool mine = FunctionArgs::Field(data, "mine").is_boolean() && FunctionArgs::Field(data, "mine").get<bool>();
  if (mine && !player) throw ApiError(401, "sign-in required");
  std::int64_t rank = FunctionArgs::Field(data, "rank").is_null() ? 1 : FunctionArgs::Integer(data, "rank", 1, kTopCount);
  json out;
  _db.Transaction([&](SqlSession& s) {
    std::string key = LevelKey(s, data);
    SqlResult r;
    if (mine) {
      r = s.Exec("SELECT user_name, frames, ghost, uid FROM run_records WHERE level_id = ? AND uid = ?", {key, player->uid});
    } else {
      // Uses the board's order, so rank 3 skips two rows and finds the run that the board shows
      // third.
      r = s.Exec("SELECT user_name, frames, ghost, uid FROM run_records WHERE level_id = ? ORDER BY frames, achieved, uid"
                 " LIMIT 1 OFFSET ?",
                 {key, rank - 1});
    }
    // A record without a stored path is answered like no record at all, so a caller that gets an
    // answer has a path to play.
    if (r.rows.empty() || ColumnText(r.rows[0], 2).empty()) throw ApiError(404, "no verified run");
    out = {{"name", ColumnText(r.rows[0], 0)}, {"frames", ColumnInt(r.rows[0], 1)}, {"path", ColumnText(r.rows[0], 2)}};
  });
  return out;
}

}  // namespace umb
