#include "server/level_functions.h"

#include <cmath>
#include <set>

#include "server/api_error.h"
#include "server/crypto_utils.h"
#include "server/file_storage.h"
#include "server/identity_service.h"
#include "server/level_search_index.h"
#include "server/level_tallies.h"
#include "server/level_validator.h"

namespace umb {
namespace {

using nlohmann::json;

constexpr std::int64_t kMaxLevelsPerPlayer = 500;
// Counting a word's levels stops here: past it, a word is common enough that which one leads matters little.
constexpr std::int64_t kRareWordCap = 2000;

const std::string kRecordColumns = std::string("SELECT l.id, l.name, l.user_name, l.downloads, l.plays, ") +
                                   LevelTallies::kColumns + ", l.date, l.data, l.size";

// The records of the page of level ids that `pageSql` picks (column `idColumn`): the page is cut from an index
// first, so the records and tallies of the rows an offset skips are never read.
std::string PageOfRecords(const std::string& pageSql, const std::string& idColumn, const std::string& order) {
  return kRecordColumns + " FROM (" + pageSql + ") p JOIN levels l ON l.id = p." + idColumn + LevelTallies::kJoin +
         "ORDER BY " + order;
}

json RecordFromRow(const SqlRow& row) {
  return json{{"id", ColumnText(row, 0)},        {"name", ColumnText(row, 1)},      {"user", ColumnText(row, 2)},
              {"download", ColumnInt(row, 3)},   {"play", ColumnInt(row, 4)},       {"diff", ColumnDouble(row, 5)},
              {"diff_count", ColumnInt(row, 6)}, {"like", ColumnInt(row, 7)},       {"dislike", ColumnInt(row, 8)},
              {"date", ColumnInt(row, 9)},       {"data", ColumnText(row, 10)},     {"size", ColumnInt(row, 11)}};
}

std::optional<json> LoadRecord(SqlSession& s, const std::string& id) {
  auto r = s.Exec(kRecordColumns + " FROM levels l" + LevelTallies::kJoin + "WHERE l.id = ?", {id});
  if (r.rows.empty()) return std::nullopt;
  return RecordFromRow(r.rows[0]);
}

const json& Field(const json& data, const char* key) {
  static const json kNull;
  if (!data.is_object()) return kNull;
  auto it = data.find(key);
  return it == data.end() ? kNull : *it;
}

std::string Text(const json& data, const char* key, std::size_t maxLen, bool required) {
  const json& v = Field(data, key);
  if (v.is_null() && !required) return {};
  if (!v.is_string()) throw ApiError(400, std::string("\"") + key + "\" must be a string");
  const auto& s = v.get_ref<const std::string&>();
  if (s.size() > maxLen) throw ApiError(400, std::string("\"") + key + "\" is too long");
  return s;
}

std::int64_t Integer(const json& data, const char* key, std::int64_t lo, std::int64_t hi) {
  const json& v = Field(data, key);
  std::int64_t n;
  if (v.is_number_integer()) n = v.get<std::int64_t>();
  else if (v.is_number_float() && std::isfinite(v.get<double>()) && std::trunc(v.get<double>()) == v.get<double>())
    n = static_cast<std::int64_t>(v.get<double>());
  else throw ApiError(400, std::string("\"") + key + "\" must be an integer");
  if (n < lo || n > hi) throw ApiError(400, std::string("\"") + key + "\" is out of range");
  return n;
}

double Real(const json& data, const char* key) {
  const json& v = Field(data, key);
  if (!v.is_number() || !std::isfinite(v.get<double>())) throw ApiError(400, std::string("\"") + key + "\" must be a number");
  return v.get<double>();
}

// Level ids are random hexadecimal: they double as the game's local file names.
bool IsLevelId(const std::string& id) {
  if (id.size() != 20) return false;
  for (char c : id)
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  return true;
}

std::string LevelIdArg(const json& data) {
  std::string id = Text(data, "level_id", 64, true);
  if (!IsLevelId(id)) throw ApiError(404, "no such level");
  return id;
}

std::vector<std::string> IdList(const json& data, const char* key, std::size_t maxCount) {
  const json& v = Field(data, key);
  if (v.is_null()) return {};
  if (!v.is_array()) throw ApiError(400, std::string("\"") + key + "\" must be a list");
  if (v.size() > maxCount) throw ApiError(413, std::string("\"") + key + "\" holds too many ids");
  std::vector<std::string> ids;
  for (const auto& e : v) {
    if (!e.is_string()) throw ApiError(400, std::string("\"") + key + "\" must hold strings");
    ids.push_back(e.get<std::string>());
  }
  return ids;
}

void CheckUid(const json& data, const Player& player) {
  if (Text(data, "uid", 64, true) != player.uid) throw ApiError(403, "uid does not belong to the signed-in player");
}

void RequireLevel(SqlSession& s, const std::string& id) {
  if (s.Exec("SELECT 1 FROM levels WHERE id = ?", {id}).rows.empty()) throw ApiError(404, "no such level");
}

}  // namespace

bool LevelFunctions::IsKnown(const std::string& name) {
  static const std::set<std::string> kNames = {
      "login",        "shareLevel",         "downloadLevel",     "rateLevel",    "rateDiff",         "getTopDownloadLevels",
      "getNewReleaseLevels", "getLevelInfoInList", "getCompletedLevel", "completeLevel", "syncCompleteLevel",
      "searchLevels"};
  return kNames.count(name) != 0;
}

json LevelFunctions::Call(const std::string& name, const json& data, const std::optional<Player>& player) {
  if (name == "getTopDownloadLevels") return ListLevels("l.downloads DESC, l.date DESC, l.id DESC", data);
  if (name == "getNewReleaseLevels") return ListLevels("l.date DESC, l.id DESC", data);
  if (name == "searchLevels") return SearchLevels(data);
  if (name == "getLevelInfoInList") return LevelInfoInList(data);
  if (name == "downloadLevel") return DownloadLevel(data, player);
  if (!IsKnown(name)) throw ApiError(404, "no such function");
  if (!player) throw ApiError(401, "sign-in required");
  if (name == "login") return Login(data, *player);
  if (name == "shareLevel") return ShareLevel(data, *player);
  if (name == "rateLevel") return RateLevel(data, *player);
  if (name == "rateDiff") return RateDiff(data, *player);
  if (name == "completeLevel") return CompleteLevel(data, *player);
  if (name == "syncCompleteLevel") return SyncCompleteLevel(data, *player);
  CheckUid(data, *player);  // getCompletedLevel
  json out;
  _db.Transaction([&](SqlSession& s) { out = CompletedList(s, player->uid); });
  return out;
}

json LevelFunctions::Login(const json& data, const Player& player) {
  CheckUid(data, player);
  std::string name = Text(data, "name", 64, false);
  if (!name.empty()) {
    if (!IdentityService::IsValidDisplayName(name)) throw ApiError(400, "invalid name");
    _db.Transaction(
        [&](SqlSession& s) { s.Exec("UPDATE players SET display_name = ? WHERE uid = ?", {name, player.uid}); });
  }
  return true;
}

json LevelFunctions::ShareLevel(const json& data, const Player& player) {
  std::string levelName = Text(data, "level_name", 64, true);
  std::string content = Text(data, "content", 64, true);
  std::string userName = Text(data, "user_name", 64, false);
  std::int64_t size = Integer(data, "size", 1, static_cast<std::int64_t>(_settings.maxLevelFileBytes));
  std::string oldId = Text(data, "old_id", 64, false);
  CheckUid(data, player);
  if (!IdentityService::IsValidDisplayName(levelName)) throw ApiError(400, "invalid level name");
  if (userName.empty()) userName = player.displayName;
  if (!IdentityService::IsValidDisplayName(userName)) throw ApiError(400, "invalid user name");
  if (!FileStorage::IsValidName(content)) throw ApiError(400, "invalid file name");

  std::string id;
  _db.Transaction([&](SqlSession& s) {
    auto file = s.Exec("SELECT owner, content, size FROM files WHERE name = ?", {content});
    if (file.rows.empty()) throw ApiError(404, "file not uploaded");
    if (ColumnText(file.rows[0], 0) != player.uid) throw ApiError(403, "file belongs to another player");
    if (ColumnInt(file.rows[0], 2) != size) throw ApiError(409, "size does not match the uploaded file");
    std::string why;
    if (!ValidateLevelText(ColumnText(file.rows[0], 1), _settings.levelKeyText, &why))
      throw ApiError(422, "not a level document: " + why);

    std::int64_t now = NowMillis();
    if (!oldId.empty()) {
      auto old = s.Exec("SELECT owner, date FROM levels WHERE id = ?", {oldId});
      if (!old.rows.empty()) {
        if (ColumnText(old.rows[0], 0) != player.uid) throw ApiError(403, "level belongs to another player");
        // Dates only grow, so clients that compare them fetch the new version.
        std::int64_t date = std::max(now, ColumnInt(old.rows[0], 1) + 1);
        s.Exec("UPDATE levels SET name = ?, user_name = ?, data = ?, size = ?, date = ? WHERE id = ?",
               {levelName, userName, content, size, date, oldId});
        LevelSearchIndex::Index(s, oldId, levelName, date);
        id = oldId;
        return;
      }
    }
    auto count = s.Exec("SELECT COUNT(*) FROM levels WHERE owner = ?", {player.uid});
    if (ColumnInt(count.rows.at(0), 0) >= kMaxLevelsPerPlayer) throw ApiError(429, "too many shared levels");
    id = RandomHex(10);
    s.Exec("INSERT INTO levels (id, owner, name, user_name, data, size, date) VALUES (?, ?, ?, ?, ?, ?, ?)",
           {id, player.uid, levelName, userName, content, size, now});
    LevelSearchIndex::Index(s, id, levelName, now);
    LevelTallies::Create(s, id);
  });
  return id;
}

json LevelFunctions::DownloadLevel(const json& data, const std::optional<Player>& player) {
  std::string id = LevelIdArg(data);
  json out;
  _db.Transaction([&](SqlSession& s) {
    RequireLevel(s, id);
    // Counted once per player and level; a caller without a token reads without counting.
    if (player) {
      auto r = s.Exec("INSERT INTO downloads (level_id, uid) VALUES (?, ?) ON CONFLICT DO NOTHING", {id, player->uid});
      if (r.affected == 1) s.Exec("UPDATE levels SET downloads = downloads + 1 WHERE id = ?", {id});
    }
    out = *LoadRecord(s, id);
  });
  return out;
}

json LevelFunctions::RateLevel(const json& data, const Player& player) {
  std::string id = LevelIdArg(data);
  std::int64_t rate = Integer(data, "rate", 0, 1);
  json out;
  _db.Transaction([&](SqlSession& s) {
    RequireLevel(s, id);
    LevelTallies::Rate(s, id, player.uid, rate);
    json rec = *LoadRecord(s, id);
    out = json{{"id", id}, {"like", rec["like"]}, {"dislike", rec["dislike"]}};
  });
  return out;
}

json LevelFunctions::RateDiff(const json& data, const Player& player) {
  std::string id = LevelIdArg(data);
  std::int64_t vote = Integer(data, "index", 1, 3);
  json out;
  _db.Transaction([&](SqlSession& s) {
    RequireLevel(s, id);
    LevelTallies::VoteDifficulty(s, id, player.uid, vote);
    json rec = *LoadRecord(s, id);
    out = json{{"id", id}, {"diff", rec["diff"]}, {"diff_count", rec["diff_count"]}};
  });
  return out;
}

// Offset and limit are optional: without them the first page, as the game's first call asks.
static std::pair<std::int64_t, std::int64_t> PageArgs(const json& data, int pageSize, int maxOffset) {
  std::int64_t offset = Field(data, "offset").is_null() ? 0 : Integer(data, "offset", 0, maxOffset);
  std::int64_t limit = Field(data, "limit").is_null() ? pageSize : Integer(data, "limit", 1, pageSize);
  return {offset, limit};
}

json LevelFunctions::ListLevels(const char* order, const json& data) {
  auto [offset, limit] = PageArgs(data, kListSize, kMaxListOffset);
  json out = json::array();
  _db.Transaction([&](SqlSession& s) {
    std::string sql = PageOfRecords(std::string("SELECT l.id FROM levels l ORDER BY ") + order + " LIMIT ? OFFSET ?",
                                    "id", order);
    auto r = s.Exec(sql, {limit, offset});
    for (const auto& row : r.rows) out.push_back(RecordFromRow(row));
  });
  return out;
}

json LevelFunctions::SearchLevels(const json& data) {
  std::string query = Text(data, "query", 64, true);
  auto [offset, limit] = PageArgs(data, kListSize, kMaxListOffset);
  json out = json::array();
  std::vector<std::string> words = LevelSearchIndex::Words(query);
  if (words.size() > LevelSearchIndex::kMaxQueryWords) words.resize(LevelSearchIndex::kMaxQueryWords);
  _db.Transaction([&](SqlSession& s) {
    // An id finds its level first; the name words may find more.
    std::string trimmed = words.size() == 1 ? words[0] : std::string();
    bool byId = IsLevelId(trimmed);
    if (byId && offset == 0)
      if (auto rec = LoadRecord(s, trimmed)) out.push_back(*rec);
    if (words.empty()) return;
    // The rarest word drives the walk down its index in date order, the others are looked up by key for each
    // candidate: the walk is never longer than the rarest word's levels.
    std::size_t lead = 0;
    if (words.size() > 1) {
      std::vector<std::int64_t> counts;
      for (const auto& w : words)
        counts.push_back(ColumnInt(
            s.Exec("SELECT COUNT(*) FROM (SELECT 1 FROM level_words WHERE word = ? LIMIT ?) c", {w, kRareWordCap})
                .rows.at(0),
            0));
      for (std::size_t i = 1; i < words.size(); ++i)
        if (counts[i] < counts[lead] || (counts[i] == counts[lead] && words[i].size() > words[lead].size())) lead = i;
    }
    std::string page = "SELECT w.level_id, w.date FROM level_words w WHERE w.word = ?";
    std::vector<SqlValue> params{words[lead]};
    for (std::size_t i = 0; i < words.size(); ++i) {
      if (i == lead) continue;
      page += " AND EXISTS (SELECT 1 FROM level_words x WHERE x.word = ? AND x.level_id = w.level_id)";
      params.push_back(words[i]);
    }
    if (byId) {
      page += " AND w.level_id <> ?";
      params.push_back(trimmed);
    }
    page += " ORDER BY w.date DESC, w.level_id DESC LIMIT ? OFFSET ?";
    params.push_back(limit);
    params.push_back(offset);
    std::string sql = PageOfRecords(page, "level_id", "p.date DESC, p.level_id DESC");
    auto r = s.Exec(sql, params);
    for (const auto& row : r.rows) out.push_back(RecordFromRow(row));
  });
  return out;
}

json LevelFunctions::LevelInfoInList(const json& data) {
  std::vector<std::string> ids = IdList(data, "levels", kMaxIdsPerRequest);
  std::int64_t offset = Field(data, "offset").is_null() ? 0 : Integer(data, "offset", 0, kMaxIdsPerRequest);
  std::int64_t limit = Field(data, "limit").is_null() ? 0 : Integer(data, "limit", -1, 1 << 30);
  if (limit <= 0 || limit > kMaxInfoLimit) limit = kMaxInfoLimit;
  // Offset and limit page through the distinct requested ids, in their order.
  std::vector<std::string> unique;
  std::set<std::string> seen;
  for (const auto& id : ids)
    if (seen.insert(id).second) unique.push_back(id);
  json out = json::array();
  _db.Transaction([&](SqlSession& s) {
    for (std::size_t i = static_cast<std::size_t>(offset); i < unique.size() && out.size() < static_cast<std::size_t>(limit);
         ++i) {
      if (!IsLevelId(unique[i])) continue;
      if (auto rec = LoadRecord(s, unique[i])) out.push_back(*rec);
    }
  });
  return out;
}

json LevelFunctions::CompleteLevel(const json& data, const Player& player) {
  std::string id = LevelIdArg(data);
  double totalTime = Real(data, "total_time");
  double levelTime = Real(data, "level_time");
  double score = Real(data, "score");
  CheckUid(data, player);
  json out;
  _db.Transaction([&](SqlSession& s) {
    RequireLevel(s, id);
    auto r = s.Exec(
        "INSERT INTO completions (uid, level_id, first_done, best_score, best_time, total_time) VALUES (?, ?, ?, ?, ?, ?)"
        " ON CONFLICT DO NOTHING",
        {player.uid, id, NowMillis(), score, levelTime, totalTime});
    if (r.affected == 1) {
      s.Exec("UPDATE levels SET plays = plays + 1 WHERE id = ?", {id});
    } else {
      s.Exec("UPDATE completions SET"
             " best_score = CASE WHEN best_score IS NULL OR best_score < ? THEN ? ELSE best_score END,"
             " best_time = CASE WHEN best_time IS NULL OR best_time > ? THEN ? ELSE best_time END,"
             " total_time = ? WHERE uid = ? AND level_id = ?",
             {score, score, levelTime, levelTime, totalTime, player.uid, id});
    }
    out = CompletedList(s, player.uid);
  });
  return out;
}

json LevelFunctions::SyncCompleteLevel(const json& data, const Player& player) {
  std::vector<std::string> ids = IdList(data, "levels", kMaxSyncLevels);
  CheckUid(data, player);
  json out;
  _db.Transaction([&](SqlSession& s) {
    std::int64_t now = NowMillis();
    std::int64_t order = 0;
    for (const auto& id : ids) {
      // Ids of levels that no longer exist (or never did) are not kept.
      if (!IsLevelId(id) || s.Exec("SELECT 1 FROM levels WHERE id = ?", {id}).rows.empty()) continue;
      auto r = s.Exec("INSERT INTO completions (uid, level_id, first_done) VALUES (?, ?, ?) ON CONFLICT DO NOTHING",
                      {player.uid, id, now + order++});
      if (r.affected == 1) s.Exec("UPDATE levels SET plays = plays + 1 WHERE id = ?", {id});
    }
    out = CompletedList(s, player.uid);
  });
  return out;
}

json LevelFunctions::CompletedList(SqlSession& s, const std::string& uid) {
  json out = json::array();
  auto r = s.Exec("SELECT level_id FROM completions WHERE uid = ? ORDER BY first_done, level_id", {uid});
  for (const auto& row : r.rows) out.push_back(ColumnText(row, 0));
  return out;
}

}  // namespace umb
