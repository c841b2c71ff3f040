/*
 * Counts players' reports of a level and switches its hidden state, either when enough reports are
 * open or on a moderator's call. Report, Hide and Unhide share one path: SetHidden works inside
 * the transaction, where it updates the row, announces the change and collects the names of the
 * level's files, and Dropped passes the same changes to the cache once the transaction is over.
 * Reports are kept with a cleared flag, which separates open ones from those answered by an
 * unhide.
 */
#include "server/level_moderation.h"

#include <map>

#include "server/api_error.h"
#include "server/crypto_utils.h"
#include "server/function_args.h"

namespace umb {

using nlohmann::json;

namespace {

const char* const kReasons[] = {"offensive_name", "impossible", "broken", "other"};

// Gives the wording used in hidden_reason and in the moderators' list; only offensive_name reads
// differently from its code.
std::string ReasonText(const std::string& reason) {
  if (reason == "offensive_name") return "offensive name";
  return reason;
}

}  // namespace

bool LevelModeration::IsReason(const std::string& reason) {
  for (const char* r : kReasons)
    if (reason == r) return true;
  return false;
}

// Hiding forces listed to 0, while unhiding copies published back into it, so a level that was not
// published stays unlisted when it is unhidden. File names are appended to `files`, so callers
// clear it first.
void LevelModeration::SetHidden(SqlSession& s, const std::string& id, bool hidden, const std::string& reason,
                                std::vector<std::string>* files) {
  s.Exec("UPDATE levels SET hidden = ?, hidden_reason = ?, listed = CASE WHEN ? = 0 THEN published ELSE 0 END"
         " WHERE id = ?",
         {static_cast<std::int64_t>(hidden ? 1 : 0), reason, static_cast<std::int64_t>(hidden ? 1 : 0), id});
  s.Announce(LevelCache::Announcement(id, LevelCache::Change::Shared));
  for (const auto& row : s.Exec("SELECT name FROM level_files WHERE level_id = ?", {id}).rows) {
    files->push_back(ColumnText(row, 0));
    s.Announce(LevelCache::Announcement(files->back(), LevelCache::Change::File));
  }
}

// Call this after the transaction: an entry dropped before the commit could be filled again from
// the old row.
void LevelModeration::Dropped(const std::string& id, const std::vector<std::string>& files) {
  _cache.LevelChanged(id, LevelCache::Change::Shared);
  for (const auto& f : files) _cache.LevelChanged(f, LevelCache::Change::File);
}

json LevelModeration::Report(const json& data, const Player& player) {
  std::string id = FunctionArgs::Text(data, "level_id", 64, true);
  std::string reason = FunctionArgs::Text(data, "reason", 32, true);
  if (!IsReason(reason)) throw ApiError(400, "\"reason\" must be offensive_name, impossible, broken or other");
  if (player.servicesId.empty()) throw ApiError(403, "a game-services account is required to report a level");
  if (!FunctionArgs::IsLevelId(id)) throw ApiError(404, "no such level");
  bool hidden = false;
  std::vector<std::string> files;
  _db.Transaction([&](SqlSession& s) {
    // Emptied inside the body, so a body that runs again does not collect the names twice.
    files.clear();
    // Reports of one level are counted one at a time, so two at once both count and the level hides once.
    s.LockKey("reports-of:" + id);
    // Read under the lock and only for listed levels: a report that waited while another one hid
    // the level ends here with 404.
    auto level = s.Exec("SELECT owner, hidden FROM levels WHERE id = ? AND listed = 1", {id});
    if (level.rows.empty()) throw ApiError(404, "no such level");
    if (ColumnText(level.rows[0], 0) == player.uid) throw ApiError(403, "you cannot report your own level");
    // A second report by the same player conflicts and affects no row. Cleared rows conflict as
    // well, so an unhide does not let the player report again.
    auto r = s.Exec("INSERT INTO level_reports (level_id, uid, reason, created) VALUES (?, ?, ?, ?) ON CONFLICT DO NOTHING",
                    {id, player.uid, reason, NowMillis()});
    if (r.affected != 1) throw ApiError(409, "you have reported this level already");
    std::int64_t limit = kDefaultHideCount;
    auto config = s.Exec("SELECT value FROM remote_config WHERE key = 'report_hide_count'");
    // atoll gives 0 for text that is not a number, and the floor of 1 then applies, so "0" or
    // "abc" hides a level at its first report.
    if (!config.rows.empty()) limit = std::max<std::int64_t>(1, std::atoll(ColumnText(config.rows[0], 0).c_str()));
    auto open = s.Exec("SELECT reason, COUNT(*) FROM level_reports WHERE level_id = ? AND cleared = 0 GROUP BY reason"
                       " ORDER BY COUNT(*) DESC, reason",
                       {id});
    std::int64_t count = 0;
    std::string why;
    // Adds up the groups and builds the explanation together. Two offensive_name reports and one
    // broken give count 3 and "offensive name: 2, broken: 1", which meets the default limit and is
    // stored as "hidden after 3 reports (offensive name: 2, broken: 1)".
    for (const auto& row : open.rows) {
      count += ColumnInt(row, 1);
      why += (why.empty() ? "" : ", ") + ReasonText(ColumnText(row, 0)) + ": " + std::to_string(ColumnInt(row, 1));
    }
    if (count >= limit) {
      SetHidden(s, id, true, "hidden after " + std::to_string(count) + " reports (" + why + ")", &files);
      hidden = true;
    }
  });
  if (hidden) Dropped(id, files);
  return {{"hidden", hidden}};
}

json LevelModeration::MyLevels(const json& data, const Player& player) {
  FunctionArgs::CheckUid(data, player);
  json out = json::array();
  _db.Transaction([&](SqlSession& s) {
    out = json::array();
    // Filtered by owner alone, so hidden and unlisted levels appear too. A name waiting in
    // level_pending takes the place of the one in levels.
    auto r = s.Exec(
        "SELECT l.id, COALESCE(p.name, l.name), l.state, l.reason, l.listed, l.hidden, l.hidden_reason, l.date"
        " FROM levels l LEFT JOIN level_pending p ON p.level_id = l.id WHERE l.owner = ? ORDER BY l.date DESC, l.id DESC",
        {player.uid});
    for (const auto& row : r.rows)
      out.push_back({{"id", ColumnText(row, 0)}, {"name", ColumnText(row, 1)}, {"state", ColumnText(row, 2)},
                     {"reason", ColumnText(row, 3)}, {"listed", ColumnInt(row, 4) != 0}, {"hidden", ColumnInt(row, 5) != 0},
                     {"hidden_reason", ColumnText(row, 6)}, {"date", ColumnInt(row, 7)}});
  });
  return out;
}

std::vector<LevelModeration::ReportedLevel> LevelModeration::Reports() {
  std::vector<ReportedLevel> out;
  _db.Transaction([&](SqlSession& s) {
    out.clear();
    // ORDER BY 6 means the sixth column, the sum of open reports, so moving columns changes the
    // sort as well as the indexes read below. The inner join leaves out reports that have no level
    // row.
    auto r = s.Exec(
        "SELECT l.id, l.name, l.user_name, l.hidden, l.hidden_reason,"
        " SUM(CASE WHEN x.cleared = 0 THEN 1 ELSE 0 END), SUM(CASE WHEN x.cleared = 0 THEN 0 ELSE 1 END)"
        " FROM level_reports x JOIN levels l ON l.id = x.level_id GROUP BY l.id, l.name, l.user_name, l.hidden,"
        " l.hidden_reason ORDER BY 6 DESC, l.id");
    for (const auto& row : r.rows) {
      ReportedLevel level;
      level.id = ColumnText(row, 0);
      level.name = ColumnText(row, 1);
      level.author = ColumnText(row, 2);
      level.hidden = ColumnInt(row, 3) != 0;
      level.hiddenReason = ColumnText(row, 4);
      level.open = ColumnInt(row, 5);
      level.answered = ColumnInt(row, 6);
      // A level whose reports are all answered is still listed, with open 0 and no reasons.
      for (const auto& reason :
           s.Exec("SELECT reason, COUNT(*) FROM level_reports WHERE level_id = ? AND cleared = 0 GROUP BY reason"
                  " ORDER BY reason",
                  {level.id})
               .rows)
        level.reasons.emplace_back(ReasonText(ColumnText(reason, 0)), ColumnInt(reason, 1));
      out.push_back(std::move(level));
    }
  });
  return out;
}

// Hiding a level that is already hidden also returns true and replaces its stored reason; its
// reports stay open.
bool LevelModeration::Hide(const std::string& id) {
  bool found = false;
  std::vector<std::string> files;
  _db.Transaction([&](SqlSession& s) {
    files.clear();
    found = !s.Exec("SELECT 1 FROM levels WHERE id = ?", {id}).rows.empty();
    if (found) SetHidden(s, id, true, "hidden by a moderator", &files);
  });
  if (found) Dropped(id, files);
  return found;
}

bool LevelModeration::Unhide(const std::string& id) {
  bool found = false;
  std::vector<std::string> files;
  _db.Transaction([&](SqlSession& s) {
    files.clear();
    // Report takes the same lock, so no report can be counted between showing the level and
    // clearing its reports.
    s.LockKey("reports-of:" + id);
    found = !s.Exec("SELECT 1 FROM levels WHERE id = ?", {id}).rows.empty();
    if (!found) return;
    SetHidden(s, id, false, "", &files);
    // The count starts again from zero: with a limit of 3, three players who have not reported
    // this level before are needed to hide it again.
    s.Exec("UPDATE level_reports SET cleared = 1 WHERE level_id = ?", {id});
  });
  if (found) Dropped(id, files);
  return found;
}

}  // namespace umb
