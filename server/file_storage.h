#pragma once
#include <optional>
#include <string>

#include "server/level_cache.h"
#include "server/player.h"
#include "server/server_settings.h"
#include "server/sql_database.h"

namespace umb {

/// The storage folder "levels": level files by data-key name; a name belongs to its first uploader.
/// Files read once are served from the cache until their owner replaces them.
class FileStorage {
 public:
  FileStorage(SqlDatabase& db, const ServerSettings& settings, LevelCache& cache)
      : _db(db), _settings(settings), _cache(cache) {}

  /// Stores (or replaces, for its owner) a level file; returns its size in bytes.
  std::int64_t Put(const std::string& name, const std::string& content, const Player& player);
  std::optional<std::string> Get(const std::string& name);
  /// The file, read through the cache; nullptr when there is none.
  std::shared_ptr<const std::string> Content(const std::string& name);
  /// The file from the cache alone; nullptr when the cache does not hold it.
  std::shared_ptr<const std::string> Cached(const std::string& name) const;

  /// A random 32-digit lower-case hexadecimal name followed by the level's creation time in decimal digits.
  static bool IsValidName(const std::string& name);

 private:
  SqlDatabase& _db;
  const ServerSettings& _settings;
  LevelCache& _cache;
};

}  // namespace umb
