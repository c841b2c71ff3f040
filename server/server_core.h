#pragma once
#include <memory>

#include "server/analytics_store.h"
#include "server/cloud_database.h"
#include "server/file_storage.h"
#include "server/game_services_store.h"
#include "server/identity_service.h"
#include "server/level_cache.h"
#include "server/level_functions.h"
#include "server/level_moderation.h"
#include "server/level_pictures.h"
#include "server/level_records.h"
#include "server/level_verification.h"
#include "server/rate_limiter.h"
#include "server/remote_config_store.h"
#include "server/server_settings.h"
#include "server/sql_database.h"

namespace umb {

/// The server's logic over its store, without HTTP: what the routes and the command line use.
class ServerCore {
 public:
  /// Opens the store named by settings.dbUrl and creates missing tables; throws SqlError when it cannot.
  /// Over a store that other processes share, their writes reach the level cache through the store's feed.
  explicit ServerCore(ServerSettings settings);

  const ServerSettings& Settings() const { return _settings; }
  IdentityService& Identity() { return _identity; }
  LevelFunctions& Functions() { return _functions; }
  LevelVerification& Verification() { return _verification; }
  LevelRecords& Records() { return _records; }
  LevelModeration& Moderation() { return _moderation; }
  LevelPictures& Pictures() { return _pictures; }
  FileStorage& Storage() { return _storage; }
  CloudDatabase& Database() { return _database; }
  RemoteConfigStore& Config() { return _config; }
  AnalyticsStore& Analytics() { return _analytics; }
  GameServicesStore& GameServices() { return _gameServices; }
  LevelCache& Cache() { return _cache; }
  RateLimiter& Limiter() { return _limiter; }
  SqlDatabase& Store() { return *_db; }

 private:
  ServerSettings _settings;
  LevelCache _cache;  // before the store: the store's feed thread writes to it until the store is gone
  RateLimiter _limiter;
  std::unique_ptr<SqlDatabase> _db;
  IdentityService _identity;
  LevelVerification _verification;
  LevelRecords _records;
  LevelModeration _moderation;
  LevelPictures _pictures;
  LevelFunctions _functions;
  FileStorage _storage;
  CloudDatabase _database;
  RemoteConfigStore _config;
  AnalyticsStore _analytics;
  GameServicesStore _gameServices;
};

}  // namespace umb
