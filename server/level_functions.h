#pragma once
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "server/level_cache.h"
#include "server/level_moderation.h"
#include "server/level_records.h"
#include "server/level_verification.h"
#include "server/player.h"
#include "server/server_settings.h"
#include "server/sql_database.h"

namespace umb {

/// The callable functions of shared levels, called by name with a map of values. A share is listed, found and
/// downloadable only once the server's own replay of its recording has won (LevelVerification).
/// `player` is the caller from the token (none without one); refusals are ApiError.
/// The lists and level records come from the cache when it holds them; every write that changes them tells it.
class LevelFunctions {
 public:
  LevelFunctions(SqlDatabase& db, const ServerSettings& settings, LevelCache& cache, LevelVerification& verification,
                 LevelRecords& records, LevelModeration& moderation)
      : _db(db), _settings(settings), _cache(cache), _verification(verification), _records(records),
        _moderation(moderation) {}

  nlohmann::json Call(const std::string& name, const nlohmann::json& data, const std::optional<Player>& player);
  static bool IsKnown(const std::string& name);

  /// The whole answer body ({"result": ...}) of a function whose answer can be cached, read through the cache;
  /// nothing for other functions (they go through Call).
  std::optional<std::shared_ptr<const std::string>> CachedAnswer(const std::string& name, const nlohmann::json& data);
  /// The same from the cache alone: nothing when the cache cannot answer it without the store.
  std::shared_ptr<const std::string> PeekAnswer(const std::string& name, const nlohmann::json& data) const;
  static bool IsCachedFunction(const std::string& name);

  /// The listed levels shared under the author name `userName`, newest first (at most kMaxAuthorLevels); nothing when
  /// no level and no player has that name.
  std::optional<nlohmann::json> AuthorLevels(const std::string& userName);
  static constexpr int kMaxAuthorLevels = 100;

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
  std::shared_ptr<const std::string> ListAnswer(LevelCache::List list);
  nlohmann::json ListLevels(const char* order, const nlohmann::json& data);
  nlohmann::json SearchLevels(const nlohmann::json& data);
  std::shared_ptr<const std::string> LevelInfoAnswer(const nlohmann::json& data, bool cacheOnly) const;
  nlohmann::json CompleteLevel(const nlohmann::json& data, const Player& player);
  nlohmann::json SyncCompleteLevel(const nlohmann::json& data, const Player& player);
  nlohmann::json CompletedList(SqlSession& s, const std::string& uid);

  SqlDatabase& _db;
  const ServerSettings& _settings;
  LevelCache& _cache;
  LevelVerification& _verification;
  LevelRecords& _records;
  LevelModeration& _moderation;
};

}  // namespace umb
