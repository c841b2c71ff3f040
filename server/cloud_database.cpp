/*
 * Keeps players' JSON texts in SQL under two-part paths, where the part before the slash decides
 * who may write, how much and into which table. Set and Get both split the path first and, for a
 * cloud copy, require its key to be the caller's services id. A cloud copy is overwritten in
 * place, while a feedback key is taken once and Get refuses to read it back. Refusals leave as
 * ApiError with an HTTP status, and the checks that need no database run before a transaction
 * opens.
 */
#include "server/cloud_database.h"

#include <nlohmann/json.hpp>

#include "server/api_error.h"
#include "server/crypto_utils.h"
#include "server/json_guard.h"

namespace umb {
namespace {

struct ParsedPath {
  std::string node;
  std::string key;
};

ParsedPath Split(const std::string& path) {
  auto slash = path.find('/');
  // Both halves must be non-empty: "android/p1" gives "android" and "p1", while "android", "/p1"
  // and "android/" are refused.
  if (slash == std::string::npos || slash == 0 || slash + 1 >= path.size()) throw ApiError(403, "path not allowed");
  ParsedPath p{path.substr(0, slash), path.substr(slash + 1)};
  if (p.key.find('/') != std::string::npos) throw ApiError(403, "path not allowed");
  return p;
}

// The feedback key is the client's date-time text: digits, '-', ' ', ':' and '.'.
bool IsTimeKey(const std::string& key) {
  if (key.empty() || key.size() > 40) return false;
  for (char c : key)
    if (!((c >= '0' && c <= '9') || c == '-' || c == ' ' || c == ':' || c == '.' || c == '_')) return false;
  return true;
}

void CheckOwnRecord(const ParsedPath& p, const Player& player) {
  // An empty services id is refused on its own, so a player without one owns no record.
  if (player.servicesId.empty() || p.key != player.servicesId) throw ApiError(403, "record belongs to another player");
}

void CheckJson(const std::string& raw) {
  // Depth is tested on the raw text first, so a text that nests too deep is not handed to the
  // parser.
  if (!JsonGuard::Check(raw, JsonGuard::kBodyDepth)) throw ApiError(400, "nests too deep");
  if (nlohmann::json::parse(raw, nullptr, false).is_discarded()) throw ApiError(400, "not JSON");
}

// A player's cloud copy: the progress record and, beside it, the record of the player's own levels.
bool IsCloudCopyNode(const std::string& node) { return node == "android" || node == "android_levels"; }

}  // namespace

void CloudDatabase::Set(const std::string& path, const std::string& rawJson, const Player& player) {
  ParsedPath p = Split(path);
  if (IsCloudCopyNode(p.node)) {
    CheckOwnRecord(p, player);
    if (p.node == "android" && rawJson.size() > _settings.maxRecordBytes) throw ApiError(413, "record too large");
    if (rawJson.size() > _settings.maxCloudCopyBytes) throw ApiError(413, "cloud copy too large");
    CheckJson(rawJson);
    std::string sibling = (p.node == "android" ? "android_levels/" : "android/") + p.key;
    _db.Transaction([&](SqlSession& s) {
      // The bound is on both records together, so neither can grow past what the other leaves (also when the
      // player's two installs save at once).
      s.LockKey("cloud-copy-of:" + p.key);
      auto other = s.Exec("SELECT json FROM records WHERE path = ?", {sibling});
      std::size_t otherBytes = other.rows.empty() ? 0 : ColumnText(other.rows[0], 0).size();
      // The record being replaced is not counted, only its sibling. With a bound of 1000, a
      // sibling of 700 bytes leaves room for 300, and a text of 301 is refused.
      if (otherBytes + rawJson.size() > _settings.maxCloudCopyBytes) throw ApiError(413, "cloud copy too large");
      // The owner column is left out of the update, so it keeps the uid of the first insert.
      s.Exec("INSERT INTO records (path, owner, json, updated) VALUES (?, ?, ?, ?)"
             " ON CONFLICT (path) DO UPDATE SET json = excluded.json, updated = excluded.updated",
             {path, player.uid, rawJson, NowMillis()});
    });
    return;
  }
  if (p.node == "feedback" || p.node == "editor_feedbacks") {
    if (!IsTimeKey(p.key)) throw ApiError(400, "invalid feedback key");
    if (rawJson.size() > _settings.maxFeedbackBytes) throw ApiError(413, "feedback too large");
    CheckJson(rawJson);
    bool created = false;
    _db.Transaction([&](SqlSession& s) {
      auto r = s.Exec("INSERT INTO feedback (node, key, uid, json, created) VALUES (?, ?, ?, ?, ?) ON CONFLICT DO NOTHING",
                      {p.node, p.key, player.uid, rawJson, NowMillis()});
      // A key already in use inserts no row and raises no SQL error, so the row count is what
      // tells a new record from a duplicate.
      created = r.affected == 1;
    });
    if (!created) throw ApiError(409, "feedback record exists");
    return;
  }
  throw ApiError(403, "path not allowed");
}

std::optional<std::string> CloudDatabase::Get(const std::string& path, const Player& player) {
  ParsedPath p = Split(path);
  if (!IsCloudCopyNode(p.node)) throw ApiError(403, "path not allowed");
  CheckOwnRecord(p, player);
  std::optional<std::string> out;
  _db.Transaction([&](SqlSession& s) {
    auto r = s.Exec("SELECT json FROM records WHERE path = ?", {path});
    if (!r.rows.empty()) out = ColumnText(r.rows[0], 0);
  });
  return out;
}

}  // namespace umb
