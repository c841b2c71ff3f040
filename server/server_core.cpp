#include "server/server_core.h"

#include "server/level_search_index.h"
#include "server/level_tallies.h"
#include "server/server_schema.h"

namespace umb {
namespace {
std::unique_ptr<SqlDatabase> OpenAndPrepare(const ServerSettings& settings) {
  auto db = OpenSqlDatabase(settings.dbUrl, settings.threads);
  EnsureServerSchema(*db);
  LevelSearchIndex::IndexMissing(*db);
  LevelTallies::CountMissing(*db);
  return db;
}
}  // namespace

ServerCore::ServerCore(ServerSettings settings)
    : _settings(std::move(settings)),
      _db(OpenAndPrepare(_settings)),
      _identity(*_db, _settings),
      _functions(*_db, _settings),
      _storage(*_db, _settings),
      _database(*_db, _settings),
      _config(*_db),
      _analytics(*_db),
      _gameServices(*_db) {}

}  // namespace umb
