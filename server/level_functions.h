#pragma once
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "server/player.h"
#include "server/server_settings.h"
#include "server/sql_database.h"

namespace umb {

/// The callable functions of shared levels, called by name with a map of values.
/// `player` is the caller from the token (none without one); refusals are ApiError.
class LevelFunctions {
 public:
  LevelFunctions(SqlDatabase& db, const ServerSettings& settings) : _db(db), _settings(settings) {}

  nlohmann::json Call(const std::string& name, const nlohmann::json& data, const std::optional<Player>& player);
  static bool IsKnown(const std::string& name);

  static constexpr int kListSize = 50;
  /// Deepest offset of the paged NEW / TOP lists and of a search.
  static constexpr int kMaxListOffset = 10000;
  static constexpr int kMaxIdsPerRequest = 200;
  static constexpr int kMaxInfoLimit = 100;
  static constexpr int kMaxSyncLevels = 1000;

 private:
  nlohmann::json Login(const nlohmann::json& data, const Player& player);
  nlohmann::json ShareLevel(const nlohmann::json& data, const Player& player);
  nlohmann::json DownloadLevel(const nlohmann::json& data, const std::optional<Player>& player);
  nlohmann::json RateLevel(const nlohmann::json& data, const Player& player);
  nlohmann::json RateDiff(const nlohmann::json& data, const Player& player);
  nlohmann::json ListLevels(const char* order, const nlohmann::json& data);
  nlohmann::json SearchLevels(const nlohmann::json& data);
  nlohmann::json LevelInfoInList(const nlohmann::json& data);
  nlohmann::json CompleteLevel(const nlohmann::json& data, const Player& player);
  nlohmann::json SyncCompleteLevel(const nlohmann::json& data, const Player& player);
  nlohmann::json CompletedList(SqlSession& s, const std::string& uid);

  SqlDatabase& _db;
  const ServerSettings& _settings;
};

}  // namespace umb
