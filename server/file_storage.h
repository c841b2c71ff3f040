#pragma once
#include <optional>
#include <string>

#include "server/player.h"
#include "server/server_settings.h"
#include "server/sql_database.h"

namespace umb {

/// The storage folder "levels": level files by data-key name; a name belongs to its first uploader.
class FileStorage {
 public:
  FileStorage(SqlDatabase& db, const ServerSettings& settings) : _db(db), _settings(settings) {}

  /// Stores (or replaces, for its owner) a level file; returns its size in bytes.
  std::int64_t Put(const std::string& name, const std::string& content, const Player& player);
  std::optional<std::string> Get(const std::string& name);

  /// A random 32-digit lower-case hexadecimal name followed by the level's creation time in decimal digits.
  static bool IsValidName(const std::string& name);

 private:
  SqlDatabase& _db;
  const ServerSettings& _settings;
};

}  // namespace umb
