/*
 * Builds the server's services around one store and one level cache, which they share by
 * reference. The store is opened and brought up to date before any service is constructed, and the
 * store's change feed is connected last, when everything exists.
 */
#include "server/server_core.h"

#include "server/level_search_index.h"
#include "server/level_tallies.h"
#include "server/server_schema.h"

namespace umb {
namespace {
// The schema comes first because the two passes after it need its tables.
std::unique_ptr<SqlDatabase> OpenAndPrepare(const ServerSettings& settings) {
  auto db = settings.openStore ? settings.openStore(settings.dbUrl, settings.threads)
                               : OpenSqlDatabase(settings.dbUrl, settings.threads);
  EnsureServerSchema(*db);
  LevelSearchIndex::IndexMissing(*db);
  LevelTallies::CountMissing(*db);
  return db;
}
}  // namespace

// The members are built in the header's order, and read _settings because the parameter has been
// moved from.
ServerCore::ServerCore(ServerSettings settings)
    : _settings(std::move(settings)),
      _db(OpenAndPrepare(_settings)),
      _identity(*_db, _settings),
      _verification(*_db, _settings, _cache),
      _records(*_db, _verification),
      _moderation(*_db, _cache),
      _pictures(_settings.picturePath.empty() ? _settings.verifierPath : _settings.picturePath, _settings.verifierLimits),
      _functions(*_db, _settings, _cache, _verification, _records, _moderation),
      _storage(*_db, _settings, _cache),
      _database(*_db, _settings),
      _config(*_db),
      _analytics(*_db, _settings),
      _gameServices(*_db) {
  // Another process may write from the start: keep nothing until the feed says it listens.
  if (_db->SharedBetweenProcesses()) _cache.SetReliable(false);
  // A payload counts only while the feed is reliable; an empty one just sets the flag.
  _db->WatchChanges([this](const StoreChange& change) {
    if (!change.reliable || change.payload.empty()) _cache.SetReliable(change.reliable);
    else _cache.Apply(change.payload);
  });
}

}  // namespace umb
