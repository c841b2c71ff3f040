/*
 * Answers the game's named level calls: sharing, listing, searching, downloading, rating and
 * completing levels. Call tries the cached answers first, then the functions open to anyone, and
 * asks for a player before the rest. The handlers check their arguments, then do their SQL in a
 * transaction; those that change a level's counts announce it inside that transaction and drop the
 * local cache entries after it. Shared levels and recorded runs are only queued here, and
 * _verification is woken to take them up.
 */
#include "server/level_functions.h"

#include <cmath>
#include <set>

#include "server/api_error.h"
#include "server/crypto_utils.h"
#include "server/file_storage.h"
#include "server/function_args.h"
#include "server/identity_service.h"
#include "server/level_search_index.h"
#include "server/level_tallies.h"
#include "server/level_validator.h"

namespace umb {
namespace {

using nlohmann::json;

// Counts all rows a player owns in levels, listed or not; sharing a new version under an existing
// id adds none.
constexpr std::int64_t kMaxLevelsPerPlayer = 500;
// Counting a word's levels stops here: past it, a word is common enough that which one leads matters little.
constexpr std::int64_t kRareWordCap = 2000;

// RecordFromRow reads these columns by position, so both must change together.
// LevelTallies::kColumns has to supply exactly four, at positions 5 to 8: diff, diff_count, like
// and dislike. A query using this text must name the levels table l and append
// LevelTallies::kJoin.
const std::string kRecordColumns = std::string("SELECT l.id, l.name, l.user_name, l.downloads, l.plays, ") +
                                   LevelTallies::kColumns + ", l.date, l.data, l.size";

// The records of the page of level ids that `pageSql` picks (column `idColumn`): the page is cut from an index
// first, so the records and tallies of the rows an offset skips are never read.
std::string PageOfRecords(const std::string& pageSql, const std::string& idColumn, const std::string& order) {
  // The order is given again outside because a join does not promise to keep the order of its
  // subquery.
  return kRecordColumns + " FROM (" + pageSql + ") p JOIN levels l ON l.id = p." + idColumn + LevelTallies::kJoin +
         "ORDER BY " + order;
}

json RecordFromRow(const SqlRow& row) {
  return json{{"id", ColumnText(row, 0)},        {"name", ColumnText(row, 1)},      {"user", ColumnText(row, 2)},
              {"download", ColumnInt(row, 3)},   {"play", ColumnInt(row, 4)},       {"diff", ColumnDouble(row, 5)},
              {"diff_count", ColumnInt(row, 6)}, {"like", ColumnInt(row, 7)},       {"dislike", ColumnInt(row, 8)},
              {"date", ColumnInt(row, 9)},       {"data", ColumnText(row, 10)},     {"size", ColumnInt(row, 11)}};
}

// The records are already JSON text and are joined as they are, without parsing. No records give
// {"result":[]}.
std::string EncodeAnswer(const std::vector<std::string>& records) {
  std::string out = "{\"result\":[";
  for (std::size_t i = 0; i < records.size(); ++i) {
    if (i) out += ',';
    out += records[i];
  }
  out += "]}";
  return out;
}

// Gives nothing for an unlisted level as well as for an unknown one. Callers that dereference the
// result at once have run RequireLevel earlier in the same transaction.
std::optional<json> LoadRecord(SqlSession& s, const std::string& id) {
  auto r = s.Exec(kRecordColumns + " FROM levels l" + LevelTallies::kJoin + "WHERE l.id = ? AND l.listed = 1", {id});
  if (r.rows.empty()) return std::nullopt;
  return RecordFromRow(r.rows[0]);
}

// The shared readers of a function's map, under the short names this file's many calls use.
constexpr auto Field = &FunctionArgs::Field;
constexpr auto Text = &FunctionArgs::Text;
constexpr auto Integer = &FunctionArgs::Integer;
constexpr auto IsLevelId = &FunctionArgs::IsLevelId;
constexpr auto CheckUid = &FunctionArgs::CheckUid;

double Real(const json& data, const char* key) {
  const json& v = Field(data, key);
  // Whole numbers pass too; infinities and NaN are refused so that they never reach the best-score
  // and best-time comparisons in SQL.
  if (!v.is_number() || !std::isfinite(v.get<double>())) throw ApiError(400, std::string("\"") + key + "\" must be a number");
  return v.get<double>();
}

std::string LevelIdArg(const json& data) {
  std::string id = Text(data, "level_id", 64, true);
  // A malformed id gets the same 404 as an unknown level, and costs no query.
  if (!IsLevelId(id)) throw ApiError(404, "no such level");
  return id;
}

std::vector<std::string> IdList(const json& data, const char* key, std::size_t maxCount) {
  const json& v = Field(data, key);
  if (v.is_null()) return {};
  if (!v.is_array()) throw ApiError(400, std::string("\"") + key + "\" must be a list");
  // The count is checked before any element is copied. Duplicates and malformed ids stay in the
  // list; the callers deal with them.
  if (v.size() > maxCount) throw ApiError(413, std::string("\"") + key + "\" holds too many ids");
  std::vector<std::string> ids;
  for (const auto& e : v) {
    if (!e.is_string()) throw ApiError(400, std::string("\"") + key + "\" must hold strings");
    ids.push_back(e.get<std::string>());
  }
  return ids;
}


// Levels that are not listed (waiting for their check, rejected, hidden) are unknown to everyone but their author.
void RequireLevel(SqlSession& s, const std::string& id) {
  if (s.Exec("SELECT 1 FROM levels WHERE id = ? AND listed = 1", {id}).rows.empty())
    throw ApiError(404, "no such level");
}

// Offset and limit are optional: without them the first page, as the game's first call asks.
std::pair<std::int64_t, std::int64_t> PageArgs(const json& data, int pageSize, int maxOffset) {
  std::int64_t offset = Field(data, "offset").is_null() ? 0 : Integer(data, "offset", 0, maxOffset);
  std::int64_t limit = Field(data, "limit").is_null() ? pageSize : Integer(data, "limit", 1, pageSize);
  return {offset, limit};
}

// The first page of each list is what every player asks for first: the one the cache keeps.
bool FirstPage(const json& data) {
  // Compares the resolved values, so a call that spells out offset 0 and the full page size shares
  // the cached page with one that leaves both out. A shorter limit is not cut from the cached page
  // but read from the store.
  return PageArgs(data, LevelFunctions::kListSize, LevelFunctions::kMaxListOffset) ==
         std::pair<std::int64_t, std::int64_t>{0, LevelFunctions::kListSize};
}

// The id breaks ties of date, so pages neither overlap nor skip.
const char* const kTopOrder = "l.downloads DESC, l.date DESC, l.id DESC";
const char* const kNewOrder = "l.date DESC, l.id DESC";

}  // namespace

// Call relies on this list: a name found here that has no branch of its own there falls through to
// the getCompletedLevel code at its end. A new function therefore needs both an entry here and a
// branch in Call.
bool LevelFunctions::IsKnown(const std::string& name) {
  static const std::set<std::string> kNames = {
      "login",        "shareLevel",         "downloadLevel",     "rateLevel",    "rateDiff",         "getTopDownloadLevels",
      "getNewReleaseLevels", "getLevelInfoInList", "getCompletedLevel", "completeLevel", "syncCompleteLevel",
      "searchLevels", "getLevelBoard", "getLevelGhost", "submitLevelRun", "reportLevel", "getMyLevels"};
  return kNames.count(name) != 0;
}

// Judges by name alone. A later page of the two lists still passes here, and CachedAnswer then
// returns nothing for it.
bool LevelFunctions::IsCachedFunction(const std::string& name) {
  return name == "getTopDownloadLevels" || name == "getNewReleaseLevels" || name == "getLevelInfoInList";
}

// An empty optional means the call is not one the cache covers, and Call goes on to its other
// branches. When it is covered, the pointer inside is set, because the helpers read the store on a
// cache miss.
std::optional<std::shared_ptr<const std::string>> LevelFunctions::CachedAnswer(const std::string& name,
                                                                              const json& data) {
  if (name == "getTopDownloadLevels" && FirstPage(data)) return ListAnswer(LevelCache::List::Top);
  if (name == "getNewReleaseLevels" && FirstPage(data)) return ListAnswer(LevelCache::List::New);
  if (name == "getLevelInfoInList") return LevelInfoAnswer(data, false);
  return std::nullopt;
}

// Reads memory only and opens no transaction. A null result means either that the cache does not
// cover the call or that something it needs is not held; the caller cannot tell which.
std::shared_ptr<const std::string> LevelFunctions::PeekAnswer(const std::string& name, const json& data) const {
  if (name == "getTopDownloadLevels" && FirstPage(data)) return _cache.ListAnswer(LevelCache::List::Top);
  if (name == "getNewReleaseLevels" && FirstPage(data)) return _cache.ListAnswer(LevelCache::List::New);
  if (name == "getLevelInfoInList") return LevelInfoAnswer(data, true);
  return nullptr;
}

json LevelFunctions::Call(const std::string& name, const json& data, const std::optional<Player>& player) {
  // The cached text is a whole answer with its "result" wrapper, so it is parsed and unwrapped to
  // match the bare values the other branches return.
  if (auto answer = CachedAnswer(name, data)) return json::parse(**answer)["result"];
  if (name == "getTopDownloadLevels") return ListLevels(kTopOrder, data);
  if (name == "getNewReleaseLevels") return ListLevels(kNewOrder, data);
  if (name == "searchLevels") return SearchLevels(data);
  if (name == "downloadLevel") return DownloadLevel(data, player);
  if (name == "getLevelBoard") return _records.Board(data, player);
  if (name == "getLevelGhost") return _records.Ghost(data, player);
  // The branches above run without a player; those below dereference it. An unknown name gets 404
  // before the sign-in check, so it is not reported as a missing sign-in.
  if (!IsKnown(name)) throw ApiError(404, "no such function");
  if (!player) throw ApiError(401, "sign-in required");
  if (name == "login") return Login(data, *player);
  if (name == "shareLevel") return ShareLevel(data, *player);
  if (name == "rateLevel") return RateLevel(data, *player);
  if (name == "rateDiff") return RateDiff(data, *player);
  if (name == "completeLevel") return CompleteLevel(data, *player);
  if (name == "syncCompleteLevel") return SyncCompleteLevel(data, *player);
  if (name == "submitLevelRun") return _records.SubmitBuiltIn(data, *player);
  if (name == "reportLevel") return _moderation.Report(data, *player);
  if (name == "getMyLevels") return _moderation.MyLevels(data, *player);
  CheckUid(data, *player);  // getCompletedLevel
  json out;
  _db.Transaction([&](SqlSession& s) { out = CompletedList(s, player->uid); });
  return out;
}

json LevelFunctions::Login(const json& data, const Player& player) {
  CheckUid(data, player);
  std::string name = Text(data, "name", 64, false);
  // An empty name leaves the stored display name as it is.
  if (!name.empty()) {
    if (!IdentityService::IsValidDisplayName(name)) throw ApiError(400, "invalid name");
    _db.Transaction(
        [&](SqlSession& s) { s.Exec("UPDATE players SET display_name = ? WHERE uid = ?", {name, player.uid}); });
  }
  return true;
}

// Registers an uploaded file as a new level or as a new version of the player's own level. The
// uploaded text is checked here, but nothing becomes listed: the level goes to state verifying and
// its new content waits in level_pending. The returned id is the old one when old_id names an
// existing level, otherwise a fresh one.
json LevelFunctions::ShareLevel(const json& data, const Player& player) {
  std::string levelName = Text(data, "level_name", 64, true);
  std::string content = Text(data, "content", 64, true);
  std::string userName = Text(data, "user_name", 64, false);
  std::int64_t size = Integer(data, "size", 1, static_cast<std::int64_t>(_settings.maxLevelFileBytes));
  std::string oldId = Text(data, "old_id", 64, false);
  // The dereference relies on ReadRun either giving a run or throwing when its second argument is
  // true.
  FunctionArgs::Run run = *FunctionArgs::ReadRun(data, true);
  CheckUid(data, player);
  if (!IdentityService::IsValidDisplayName(levelName)) throw ApiError(400, "invalid level name");
  if (userName.empty()) userName = player.displayName;
  if (!IdentityService::IsValidDisplayName(userName)) throw ApiError(400, "invalid user name");
  if (!FileStorage::IsValidName(content)) throw ApiError(400, "invalid file name");

  std::string id;
  _db.Transaction([&](SqlSession& s) {
    // Shares of one player run one at a time, so that concurrent ones cannot pass the cap together.
    s.LockKey("levels-of:" + player.uid);
    auto file = s.Exec("SELECT owner, content, size FROM files WHERE name = ?", {content});
    if (file.rows.empty()) throw ApiError(404, "file not uploaded");
    if (ColumnText(file.rows[0], 0) != player.uid) throw ApiError(403, "file belongs to another player");
    // The stated size must equal the stored one, so a caller whose idea of the file differs from
    // the upload gets 409 instead of sharing other content than intended.
    if (ColumnInt(file.rows[0], 2) != size) throw ApiError(409, "size does not match the uploaded file");
    std::string why, digest, document = ColumnText(file.rows[0], 1);
    // Validation also yields the digest of the stored text. It is compared with the run's digest
    // to tie the recording to this content; a run without a digest skips that comparison.
    if (!ValidateLevelText(document, _settings.levelKeyText, &why, &digest))
      throw ApiError(422, "not a level document: " + why);
    if (!run.digest.empty() && run.digest != digest) throw ApiError(422, "the recording belongs to another level");

    std::int64_t now = NowMillis();
    // Cleared so that the choice between old and new id starts afresh should the transaction body
    // be run again.
    id.clear();
    // An old_id with no row in levels is not an error: id stays empty and the level is shared as
    // new. Only a row owned by someone else stops the share.
    if (!oldId.empty()) {
      auto old = s.Exec("SELECT owner FROM levels WHERE id = ?", {oldId});
      if (!old.rows.empty()) {
        if (ColumnText(old.rows[0], 0) != player.uid) throw ApiError(403, "level belongs to another player");
        // What players see stays as it was until the new version has been seen won.
        s.Exec("UPDATE levels SET state = 'verifying', reason = '' WHERE id = ?", {oldId});
        id = oldId;
      }
    }
    // The cap applies to new levels only, so a player with 500 levels can still update them, but a
    // 501st is refused. Counting is exact because the key lock above makes this player's shares
    // wait for each other.
    if (id.empty()) {
      auto count = s.Exec("SELECT COUNT(*) FROM levels WHERE owner = ?", {player.uid});
      if (ColumnInt(count.rows.at(0), 0) >= kMaxLevelsPerPlayer) throw ApiError::TooMany("levels_per_player", 0);
      id = RandomHex(10);
      // The new row starts unlisted, with empty data and size 0; the real values go to
      // level_pending below. LoadRecord and the lists filter on listed, so they do not show it
      // yet.
      s.Exec("INSERT INTO levels (id, owner, name, user_name, data, size, date, state, reason, published, listed, digest)"
             " VALUES (?, ?, ?, ?, '', 0, ?, 'verifying', '', 0, 0, '')",
             {id, player.uid, levelName, userName, now});
      LevelTallies::Create(s, id);
    }
    // A level has at most one pending row. Sharing again before the check is done overwrites the
    // content, recording and queue time, and also replaces the token and resets claimed_until, so
    // nothing of the earlier claim carries over. The text itself is stored, not the file name, so
    // a later upload under that name does not alter what is waiting.
    s.Exec("INSERT INTO level_pending (level_id, name, user_name, content, size, digest, recording, frames, token,"
           " claimed_until, queued) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, 0, ?) ON CONFLICT (level_id) DO UPDATE SET"
           " name = excluded.name, user_name = excluded.user_name, content = excluded.content, size = excluded.size,"
           " digest = excluded.digest, recording = excluded.recording, frames = excluded.frames,"
           " token = excluded.token, claimed_until = 0, queued = excluded.queued",
           {id, levelName, userName, document, size, digest, run.recording, run.frames, RandomHex(8), now});
  });
  // Comes after the transaction, so the pending row is already there when the queue is looked at.
  _verification.Wake();
  return id;
}

json LevelFunctions::DownloadLevel(const json& data, const std::optional<Player>& player) {
  std::string id = LevelIdArg(data);
  json out;
  bool counted = false;
  _db.Transaction([&](SqlSession& s) {
    RequireLevel(s, id);
    // Counted once per player and level; a caller without a token reads without counting.
    if (player) {
      auto r = s.Exec("INSERT INTO downloads (level_id, uid) VALUES (?, ?) ON CONFLICT DO NOTHING", {id, player->uid});
      // The insert affects a row only on this player's first download of the level; a repeat hits
      // the conflict clause, leaves the count alone and announces nothing.
      counted = r.affected == 1;
      if (counted) {
        s.Exec("UPDATE levels SET downloads = downloads + 1 WHERE id = ?", {id});
        s.Announce(LevelCache::Announcement(id, LevelCache::Change::Downloaded));
      }
    }
    // Loaded after the update, so the answer already includes this download.
    out = *LoadRecord(s, id);
  });
  // The cache is told only after the commit. Dropping the entry earlier would let another reader
  // load the old row under the new generation and keep it.
  if (counted) _cache.LevelChanged(id, LevelCache::Change::Downloaded);
  return out;
}

// The vote, its announcement and the reading of the new totals share one transaction, so the
// returned like and dislike counts include this vote.
json LevelFunctions::RateLevel(const json& data, const Player& player) {
  std::string id = LevelIdArg(data);
  std::int64_t rate = Integer(data, "rate", 0, 1);
  json out;
  _db.Transaction([&](SqlSession& s) {
    RequireLevel(s, id);
    LevelTallies::Rate(s, id, player.uid, rate);
    s.Announce(LevelCache::Announcement(id, LevelCache::Change::Counted));
    json rec = *LoadRecord(s, id);
    out = json{{"id", id}, {"like", rec["like"]}, {"dislike", rec["dislike"]}};
  });
  _cache.LevelChanged(id, LevelCache::Change::Counted);
  return out;
}

// Works like RateLevel, for a difficulty vote from 1 to 3, and returns the new diff and
// diff_count. Neither is sent as a whole record; the cached one is dropped and reloaded when next
// asked for.
json LevelFunctions::RateDiff(const json& data, const Player& player) {
  std::string id = LevelIdArg(data);
  std::int64_t vote = Integer(data, "index", 1, 3);
  json out;
  _db.Transaction([&](SqlSession& s) {
    RequireLevel(s, id);
    LevelTallies::VoteDifficulty(s, id, player.uid, vote);
    s.Announce(LevelCache::Announcement(id, LevelCache::Change::Counted));
    json rec = *LoadRecord(s, id);
    out = json{{"id", id}, {"diff", rec["diff"]}, {"diff_count", rec["diff_count"]}};
  });
  _cache.LevelChanged(id, LevelCache::Change::Counted);
  return out;
}

std::shared_ptr<const std::string> LevelFunctions::ListAnswer(LevelCache::List list) {
  if (auto cached = _cache.ListAnswer(list)) return cached;
  // The generation is taken before the read: a write that lands meanwhile keeps this answer out of the cache.
  std::uint64_t generation = _cache.ListGeneration(list);
  const char* order = list == LevelCache::List::Top ? kTopOrder : kNewOrder;
  std::vector<std::string> records, ids;
  _db.Transaction([&](SqlSession& s) {
    auto r = s.Exec(PageOfRecords(std::string("SELECT l.id FROM levels l WHERE l.listed = 1 ORDER BY ") + order + " LIMIT ?", "id", order),
                    {static_cast<std::int64_t>(kListSize)});
    for (const auto& row : r.rows) {
      records.push_back(RecordFromRow(row).dump());
      ids.push_back(ColumnText(row, 0));
    }
  });
  auto answer = std::make_shared<const std::string>(EncodeAnswer(records));
  // The ids go along so that LevelCache can tell whether a later change concerns a level on this
  // page. The cache may refuse the answer if something changed meanwhile; this caller still gets
  // it.
  _cache.StoreList(list, answer, std::move(ids), generation);
  return answer;
}

// Matches the name stored with each level, not an account, so levels of different owners under one
// name appear together.
std::optional<json> LevelFunctions::AuthorLevels(const std::string& userName) {
  std::optional<json> out;
  _db.Transaction([&](SqlSession& s) {
    json levels = json::array();
    auto r = s.Exec(PageOfRecords(std::string("SELECT l.id FROM levels l WHERE l.user_name = ? AND l.listed = 1 ORDER BY ") + kNewOrder +
                                      " LIMIT ?",
                                  "id", kNewOrder),
                    {userName, static_cast<std::int64_t>(kMaxAuthorLevels)});
    for (const auto& row : r.rows) levels.push_back(RecordFromRow(row));
    // Tells two empty cases apart: a name that some player bears gives an empty list, while a name
    // found neither on a listed level nor on a player gives no value at all.
    if (levels.empty() && s.Exec("SELECT 1 FROM players WHERE display_name = ? LIMIT 1", {userName}).rows.empty()) return;
    out = std::move(levels);
  });
  return out;
}

json LevelFunctions::ListLevels(const char* order, const json& data) {
  // Plain variables, not a structured binding: clang before 16 cannot capture those in the lambdas below.
  auto [pageOffset, pageLimit] = PageArgs(data, kListSize, kMaxListOffset);
  std::int64_t offset = pageOffset, limit = pageLimit;
  json out = json::array();
  _db.Transaction([&](SqlSession& s) {
    // The order text is pasted into the SQL, so it must be one of the constants above and never
    // request data; limit and offset are bound as parameters.
    std::string sql = PageOfRecords(std::string("SELECT l.id FROM levels l WHERE l.listed = 1 ORDER BY ") + order + " LIMIT ? OFFSET ?",
                                    "id", order);
    auto r = s.Exec(sql, {limit, offset});
    for (const auto& row : r.rows) out.push_back(RecordFromRow(row));
  });
  return out;
}

// Finds listed levels whose indexed words include all the query's words, newest first. A one-word
// query that has the form of a level id is also looked up directly.
json LevelFunctions::SearchLevels(const json& data) {
  std::string query = Text(data, "query", 64, true);
  // Plain variables, not a structured binding: clang before 16 cannot capture those in the lambdas below.
  auto [pageOffset, pageLimit] = PageArgs(data, kListSize, kMaxListOffset);
  std::int64_t offset = pageOffset, limit = pageLimit;
  json out = json::array();
  std::vector<std::string> words = LevelSearchIndex::Words(query);
  // Words past the limit are ignored, which widens the result rather than failing the call.
  if (words.size() > LevelSearchIndex::kMaxQueryWords) words.resize(LevelSearchIndex::kMaxQueryWords);
  _db.Transaction([&](SqlSession& s) {
    // An id finds its level first; the name words may find more.
    std::string trimmed = words.size() == 1 ? words[0] : std::string();
    bool byId = IsLevelId(trimmed);
    // The level found by id appears on the first page only, and the word query below leaves it out
    // on all pages. It is therefore not shown twice, and the word results keep the same offsets
    // from page to page.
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
      // Picks the smallest count, and the longer word on a tie. With counts 2000, 40 and 40 for
      // "red", "lava" and "castle", lead moves to "lava" and then to "castle". Words that reach
      // the cap tie at 2000, so length decides between them.
      for (std::size_t i = 1; i < words.size(); ++i)
        if (counts[i] < counts[lead] || (counts[i] == counts[lead] && words[i].size() > words[lead].size())) lead = i;
    }
    // Only listed levels are found: the index also holds levels waiting for their check, rejected or hidden.
    std::string page = "SELECT w.level_id, w.date FROM level_words w JOIN levels lv ON lv.id = w.level_id AND lv.listed = 1"
                       " WHERE w.word = ?";
    // The values must follow the order of the question marks: lead word, other words, the id to
    // leave out if there is one, limit, offset.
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
    // Sorts by the columns of the cut page, p, so the joined records keep the order of the walk
    // down the word index.
    std::string sql = PageOfRecords(page, "level_id", "p.date DESC, p.level_id DESC");
    auto r = s.Exec(sql, params);
    for (const auto& row : r.rows) out.push_back(RecordFromRow(row));
  });
  return out;
}

// Builds the answer in two passes over the same ids: first from memory alone, then, only if a
// record is missing there, inside a transaction. With cacheOnly the second pass is skipped and
// null is returned.
std::shared_ptr<const std::string> LevelFunctions::LevelInfoAnswer(const json& data, bool cacheOnly) const {
  std::vector<std::string> ids = IdList(data, "levels", kMaxIdsPerRequest);
  std::int64_t offset = Field(data, "offset").is_null() ? 0 : Integer(data, "offset", 0, kMaxIdsPerRequest);
  std::int64_t limit = Field(data, "limit").is_null() ? 0 : Integer(data, "limit", -1, 1 << 30);
  // A limit of 0, a negative one or one above the maximum means the maximum.
  if (limit <= 0 || limit > kMaxInfoLimit) limit = kMaxInfoLimit;
  // Offset and limit page through the distinct requested ids, in their order; unknown ids are left out.
  std::vector<std::string> unique;
  std::set<std::string> seen;
  // Keeps the first appearance of each id. For a, b, a with offset 1 the distinct list is a, b and
  // the page starts at b. An offset past the end gives an empty list.
  for (const auto& id : ids)
    if (seen.insert(id).second) unique.push_back(id);
  std::vector<std::string> records;
  auto take = [&](SqlSession* s) {
    // The limit counts records found, not ids looked at: with limit 2 and ids a, x, b, where x is
    // unknown, x adds nothing and the walk goes on to b.
    for (std::size_t i = static_cast<std::size_t>(offset); i < unique.size() && records.size() < static_cast<std::size_t>(limit);
         ++i) {
      const std::string& id = unique[i];
      if (!IsLevelId(id)) continue;
      std::optional<std::string> rec = _cache.Record(id);
      if (!rec) {
        if (!s) return false;
        // Taken before the load, so a change landing in between keeps this record out of the
        // cache. A missing level is stored as an empty text, which spares the query the next time
        // it is asked for.
        std::uint64_t generation = _cache.RecordGeneration(id);
        auto loaded = LoadRecord(*s, id);
        rec = loaded ? loaded->dump() : std::string();
        _cache.StoreRecord(id, *rec, generation);
      }
      if (!rec->empty()) records.push_back(std::move(*rec));
    }
    return true;
  };
  if (!take(nullptr)) {
    if (cacheOnly) return nullptr;
    // The first pass may have collected some records before it met a missing one; without this
    // they would appear twice.
    records.clear();
    _db.Transaction([&](SqlSession& s) { take(&s); });
  }
  return std::make_shared<const std::string>(EncodeAnswer(records));
}

// Records a win and returns the player's whole completed list. The first win counts as a play;
// later ones only improve the stored results. A run sent along is queued in the same transaction,
// so neither is kept without the other.
json LevelFunctions::CompleteLevel(const json& data, const Player& player) {
  std::string id = LevelIdArg(data);
  double totalTime = Real(data, "total_time");
  double levelTime = Real(data, "level_time");
  double score = Real(data, "score");
  // A run sent with the win goes on the level's board once the server has seen it win; a forged one changes
  // nothing, not even the completion.
  std::optional<FunctionArgs::Run> run = FunctionArgs::ReadRun(data, false);
  CheckUid(data, player);
  json out;
  bool played = false;
  _db.Transaction([&](SqlSession& s) {
    played = false;
    RequireLevel(s, id);
    if (run && !run->digest.empty()) {
      auto level = s.Exec("SELECT digest FROM levels WHERE id = ?", {id});
      std::string current = ColumnText(level.rows.at(0), 0);
      // The digests are compared only when both the run and the level have one.
      if (!current.empty() && current != run->digest)
        throw ApiError(409, "the run was recorded on another version of this level");
    }
    auto r = s.Exec(
        "INSERT INTO completions (uid, level_id, first_done, best_score, best_time, total_time) VALUES (?, ?, ?, ?, ?, ?)"
        " ON CONFLICT DO NOTHING",
        {player.uid, id, NowMillis(), score, levelTime, totalTime});
    if (r.affected == 1) {
      s.Exec("UPDATE levels SET plays = plays + 1 WHERE id = ?", {id});
      s.Announce(LevelCache::Announcement(id, LevelCache::Change::Counted));
      played = true;
    } else {
      // Score and time improve independently: a best of 900 in 40, followed by 850 in 35, becomes
      // 900 in 35. The NULL tests cover rows made by SyncCompleteLevel, which stores neither. The
      // total time is simply replaced by the latest.
      s.Exec("UPDATE completions SET"
             " best_score = CASE WHEN best_score IS NULL OR best_score < ? THEN ? ELSE best_score END,"
             " best_time = CASE WHEN best_time IS NULL OR best_time > ? THEN ? ELSE best_time END,"
             " total_time = ? WHERE uid = ? AND level_id = ?",
             {score, score, levelTime, levelTime, totalTime, player.uid, id});
    }
    if (run) LevelRecords::Queue(s, id, player.uid, *run);
    out = CompletedList(s, player.uid);
  });
  // A repeated win changes no count of the level, so the cached lists and record can stay.
  if (played) _cache.LevelChanged(id, LevelCache::Change::Counted);
  if (run) _verification.Wake();
  return out;
}

// Merges a list of completed level ids into the player's completions. Results already stored are
// left untouched, and only ids new to this player raise a play count.
json LevelFunctions::SyncCompleteLevel(const json& data, const Player& player) {
  std::vector<std::string> ids = IdList(data, "levels", kMaxSyncLevels);
  CheckUid(data, player);
  json out;
  std::vector<std::string> played;
  _db.Transaction([&](SqlSession& s) {
    played.clear();
    std::int64_t now = NowMillis();
    std::int64_t order = 0;
    // The existence test does not ask for listed, so a win on a level that is hidden or being
    // checked again is still kept. An id repeated in the list meets the conflict clause and counts
    // once.
    for (const auto& id : ids) {
      // Ids of levels that no longer exist (or never did) are not kept.
      if (!IsLevelId(id) || s.Exec("SELECT 1 FROM levels WHERE id = ?", {id}).rows.empty()) continue;
      // Adding a rising number keeps the list's order, since CompletedList sorts by first_done:
      // three ids at time 1000 get 1000, 1001 and 1002.
      auto r = s.Exec("INSERT INTO completions (uid, level_id, first_done) VALUES (?, ?, ?) ON CONFLICT DO NOTHING",
                      {player.uid, id, now + order++});
      if (r.affected == 1) {
        s.Exec("UPDATE levels SET plays = plays + 1 WHERE id = ?", {id});
        s.Announce(LevelCache::Announcement(id, LevelCache::Change::Counted));
        played.push_back(id);
      }
    }
    out = CompletedList(s, player.uid);
  });
  // As in the other writes, the cache learns of the changes after the commit.
  for (const auto& id : played) _cache.LevelChanged(id, LevelCache::Change::Counted);
  return out;
}

// Runs in the caller's transaction, so completions added just before are included. The id settles
// ties of first_done, which keeps the order stable between calls.
json LevelFunctions::CompletedList(SqlSession& s, const std::string& uid) {
  json out = json::array();
  auto r = s.Exec("SELECT level_id FROM completions WHERE uid = ? ORDER BY first_done, level_id", {uid});
  for (const auto& row : r.rows) out.push_back(ColumnText(row, 0));
  return out;
}

}  // namespace umb
