/*
 * Stores level files in SQL under checked names and serves them through a shared cache. Put
 * validates the text, settles who owns the name inside a transaction, and then tells the cache
 * that the file changed. Content asks the cache first and on a miss reads the database, preferring
 * the server's verified copy of a level to an upload. Get copies what Content returns, while
 * Cached stays away from the database.
 */
#include "server/file_storage.h"

#include "server/api_error.h"
#include "server/crypto_utils.h"
#include "server/level_validator.h"

namespace umb {
namespace {
constexpr std::int64_t kMaxFilesPerPlayer = 1000;
}

bool FileStorage::IsValidName(const std::string& name) {
  // The bounds are 32 hexadecimal digits plus 1 to 20 decimal digits.
  if (name.size() < 33 || name.size() > 52) return false;
  for (std::size_t i = 0; i < name.size(); ++i) {
    char c = name[i];
    bool ok = i < 32 ? ((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f')) : (c >= '0' && c <= '9');
    if (!ok) return false;
  }
  return true;
}

std::int64_t FileStorage::Put(const std::string& name, const std::string& content, const Player& player) {
  if (!IsValidName(name)) throw ApiError(400, "invalid file name");
  if (content.size() > _settings.maxLevelFileBytes) throw ApiError(413, "file too large");
  std::string why;
  if (!ValidateLevelText(content, _settings.levelKeyText, &why)) throw ApiError(422, "not a level document: " + why);
  auto size = static_cast<std::int64_t>(content.size());
  _db.Transaction([&](SqlSession& s) {
    s.LockKey("files-of:" + player.uid);  // the count below holds under concurrent uploads
    auto owner = s.Exec("SELECT owner FROM files WHERE name = ?", {name});
    // The server's copies of verified levels are its own: no upload replaces what players download.
    if (owner.rows.empty() && !s.Exec("SELECT 1 FROM level_files WHERE name = ?", {name}).rows.empty())
      throw ApiError(403, "file name belongs to another player");
    if (owner.rows.empty()) {
      auto count = s.Exec("SELECT COUNT(*) FROM files WHERE owner = ?", {player.uid});
      // Only a new name is counted, so a player at the limit can still replace files: a count of
      // 999 admits one more, 1000 does not.
      if (ColumnInt(count.rows.at(0), 0) >= kMaxFilesPerPlayer) throw ApiError::TooMany("files_per_player", 0);
    }
    // The WHERE keeps a name with its first uploader even when two uploads race.
    auto r = s.Exec(
        "INSERT INTO files (name, owner, content, size, updated) VALUES (?, ?, ?, ?, ?)"
        " ON CONFLICT (name) DO UPDATE SET content = excluded.content, size = excluded.size, updated = excluded.updated"
        " WHERE files.owner = excluded.owner",
        {name, player.uid, content, size, NowMillis()});
    // When the row belongs to someone else, the WHERE turns the update into no change, and zero
    // affected rows is the only sign of it.
    if (r.affected != 1) throw ApiError(403, "file name belongs to another player");
    s.Announce(LevelCache::Announcement(name, LevelCache::Change::File));
  });
  _cache.LevelChanged(name, LevelCache::Change::File);
  return size;
}

std::optional<std::string> FileStorage::Get(const std::string& name) {
  auto content = Content(name);
  if (!content) return std::nullopt;
  return *content;
}

std::shared_ptr<const std::string> FileStorage::Content(const std::string& name) {
  if (!IsValidName(name)) throw ApiError(400, "invalid file name");
  if (auto cached = _cache.File(name)) return cached;
  // Taken before the database is read and handed to StoreFile with the result, so it stands for
  // the state before the read. Taken later, it would hide a change that arrived in between.
  std::uint64_t generation = _cache.FileGeneration(name);
  std::shared_ptr<const std::string> content;
  _db.Transaction([&](SqlSession& s) {
    // A listed level's verified copy first (a level that is hidden or waiting gives nothing); then uploads.
    auto level = s.Exec("SELECT f.content, l.listed FROM level_files f JOIN levels l ON l.id = f.level_id WHERE f.name = ?",
                        {name});
    if (!level.rows.empty()) {
      if (ColumnInt(level.rows[0], 1) == 1) content = std::make_shared<const std::string>(ColumnText(level.rows[0], 0));
      // This leaves only the lambda. A level that is not listed therefore ends as nullptr without
      // falling back to an upload of the same name, and that nullptr still goes to StoreFile.
      return;
    }
    auto r = s.Exec("SELECT content FROM files WHERE name = ?", {name});
    if (!r.rows.empty()) content = std::make_shared<const std::string>(ColumnText(r.rows[0], 0));
  });
  _cache.StoreFile(name, content, generation);
  return content;
}

std::shared_ptr<const std::string> FileStorage::Cached(const std::string& name) const {
  if (!IsValidName(name)) throw ApiError(400, "invalid file name");
  return _cache.File(name);
}

}  // namespace umb
