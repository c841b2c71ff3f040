#pragma once
#include <optional>
#include <string>

#include "server/player.h"
#include "server/server_settings.h"
#include "server/sql_database.h"

namespace umb {

/// The JSON database. Allowed paths: "android/<player id>" and "android_levels/<player id>" (the player's cloud
/// copy: progress and own levels; only that player, read and write; both together at most maxCloudCopyBytes),
/// "feedback/<time>" and "editor_feedbacks/<time>" (create-only, signed-in players, small); nothing else.
class CloudDatabase {
 public:
  CloudDatabase(SqlDatabase& db, const ServerSettings& settings) : _db(db), _settings(settings) {}

  void Set(const std::string& path, const std::string& rawJson, const Player& player);
  /// The stored JSON text, or nothing when the path holds no record.
  std::optional<std::string> Get(const std::string& path, const Player& player);

 private:
  SqlDatabase& _db;
  const ServerSettings& _settings;
};

}  // namespace umb
