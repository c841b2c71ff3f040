/*
 * Keeps the store in one SQLite connection that all threads share, one transaction at a time. Each
 * transaction gets a short-lived session, which runs its SQL through prepared statements kept for
 * the life of the database. Announcements are rows in store_changes; a watcher thread polls that
 * table through the same Transaction call and passes on the rows that other instances wrote. The
 * destructor must stop this thread before it frees the statements and the connection.
 */
#include "server/sqlite_database.h"

#include <sqlite3.h>

#include <chrono>
#include <ctime>
#include <unordered_map>

#include "server/crypto_utils.h"

namespace umb {
namespace {

// Lives for one transaction and borrows the connection, the statement cache and the origin from
// the database, so it must not be kept after the work returns.
class SqliteSession : public SqlSession {
 public:
  SqliteSession(sqlite3* db, std::unordered_map<std::string, sqlite3_stmt*>& statements, const std::string& origin)
      : _db(db), _statements(statements), _origin(origin) {}

  // The row is written inside the caller's transaction, so a rollback takes the announcement back
  // with the data.
  void Announce(const std::string& payload) override {
    Exec("INSERT INTO store_changes (origin, payload, at) VALUES (?, ?, ?)",
         {_origin, payload, static_cast<std::int64_t>(std::time(nullptr))});
  }

  SqlResult Exec(const std::string& sql, const std::vector<SqlValue>& params) override {
    sqlite3_stmt* stmt = Prepare(sql);
    // A cached statement still carries its last use: it must be reset before SQLite accepts new
    // bindings, and clearing them makes a parameter left out read as NULL instead of an old value.
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
    for (std::size_t i = 0; i < params.size(); ++i) {
      // SQLite numbers parameters from 1, so params[0] binds to index 1.
      int idx = static_cast<int>(i + 1);
      const SqlValue& v = params[i];
      int rc = SQLITE_OK;
      if (std::holds_alternative<std::nullptr_t>(v)) rc = sqlite3_bind_null(stmt, idx);
      else if (auto* n = std::get_if<std::int64_t>(&v)) rc = sqlite3_bind_int64(stmt, idx, *n);
      else if (auto* d = std::get_if<double>(&v)) rc = sqlite3_bind_double(stmt, idx, *d);
      else {
        const auto& s = std::get<std::string>(v);
        // SQLITE_TRANSIENT makes SQLite take its own copy, and the explicit size keeps text with
        // NUL bytes whole.
        rc = sqlite3_bind_text(stmt, idx, s.data(), static_cast<int>(s.size()), SQLITE_TRANSIENT);
      }
      if (rc != SQLITE_OK) Fail("bind");
    }
    SqlResult result;
    for (;;) {
      int rc = sqlite3_step(stmt);
      if (rc == SQLITE_ROW) {
        int n = sqlite3_column_count(stmt);
        SqlRow row(n);
        for (int c = 0; c < n; ++c) {
          // A NULL column stays an empty optional, distinct from an empty string.
          if (sqlite3_column_type(stmt, c) == SQLITE_NULL) continue;
          // The text is fetched before its length because fetching may convert a number to text,
          // and the length must be that of the converted form.
          auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, c));
          row[c] = std::string(text, sqlite3_column_bytes(stmt, c));
        }
        result.rows.push_back(std::move(row));
      } else if (rc == SQLITE_DONE) {
        break;
      } else {
        sqlite3_reset(stmt);
        Fail("step");
      }
    }
    // SQLite leaves this count unchanged on a SELECT, so it has meaning only after an INSERT,
    // UPDATE or DELETE.
    result.affected = sqlite3_changes(_db);
    sqlite3_reset(stmt);
    return result;
  }

 private:
  // Statements are cached by their exact SQL text, so values belong in params: text built with
  // values would add an entry for each one.
  sqlite3_stmt* Prepare(const std::string& sql) {
    auto it = _statements.find(sql);
    if (it != _statements.end()) return it->second;
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(_db, sql.c_str(), static_cast<int>(sql.size()), &stmt, nullptr) != SQLITE_OK) Fail("prepare");
    _statements.emplace(sql, stmt);
    return stmt;
  }

  [[noreturn]] void Fail(const char* what) { throw SqlError(std::string("sqlite ") + what + ": " + sqlite3_errmsg(_db)); }

  sqlite3* _db;
  std::unordered_map<std::string, sqlite3_stmt*>& _statements;
  const std::string& _origin;
};

void ExecPlain(sqlite3* db, const char* sql) {
  char* err = nullptr;
  if (sqlite3_exec(db, sql, nullptr, nullptr, &err) != SQLITE_OK) {
    std::string msg = err ? err : "unknown error";
    sqlite3_free(err);
    throw SqlError(std::string("sqlite: ") + msg);
  }
}

}  // namespace

SqliteDatabase::SqliteDatabase(const std::string& path) {
  if (sqlite3_open_v2(path.c_str(), &_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX, nullptr) !=
      SQLITE_OK) {
    // SQLite usually hands back a handle even when opening fails; it holds the message and still
    // has to be closed.
    std::string msg = _db ? sqlite3_errmsg(_db) : "out of memory";
    sqlite3_close(_db);
    _db = nullptr;
    throw SqlError("cannot open sqlite database " + path + ": " + msg);
  }
  // Another process (a second embedded server) may hold the write lock briefly.
  sqlite3_busy_timeout(_db, 5000);
  ExecPlain(_db, "PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL; PRAGMA foreign_keys=ON;");
  ExecPlain(_db,
            "CREATE TABLE IF NOT EXISTS store_changes (seq INTEGER PRIMARY KEY AUTOINCREMENT, origin TEXT NOT NULL,"
            " payload TEXT NOT NULL, at BIGINT NOT NULL)");
  // Marks the rows this instance announces, so that Poll can leave them out.
  _origin = RandomHex(8);
}

bool SqliteDatabase::WatchChanges(std::function<void(const StoreChange&)> handler) {
  std::int64_t after = 0;
  Transaction([&](SqlSession& s) {
    // Starting from the newest existing row means that old announcements are not replayed; an
    // empty table gives 0.
    after = ColumnInt(s.Exec("SELECT COALESCE(MAX(seq), 0) FROM store_changes").rows.at(0), 0);
  });
  _watcher = std::thread([this, handler = std::move(handler), after] { Poll(handler, after); });
  return true;
}

void SqliteDatabase::Poll(std::function<void(const StoreChange&)> handler, std::int64_t after) {
  int rounds = 0;
  for (;;) {
    {
      std::unique_lock lock(_watchMutex);
      // Waits half a second between rounds, but returns at once when the destructor sets the flag.
      if (_watchWake.wait_for(lock, std::chrono::milliseconds(500), [this] { return _stopWatching; })) return;
    }
    std::vector<std::string> payloads;
    try {
      Transaction([&](SqlSession& s) {
        payloads.clear();
        std::int64_t last = after;
        for (const auto& row : s.Exec("SELECT seq, origin, payload FROM store_changes WHERE seq > ? ORDER BY seq", {after}).rows) {
          // The position moves past this instance's own rows too: after 40, an own row 41 and a
          // foreign row 42 deliver one payload and leave the position at 42.
          last = ColumnInt(row, 0);
          if (ColumnText(row, 1) != _origin) payloads.push_back(ColumnText(row, 2));
        }
        // A watcher half a second late reads what it missed; ten minutes is far past any of them.
        if (++rounds % 120 == 0)
          s.Exec("DELETE FROM store_changes WHERE at < ?", {static_cast<std::int64_t>(std::time(nullptr)) - 600});
        after = last;
      });
    } catch (const SqlError&) {
      continue;  // busy with another process: the next round reads the same rows
    }
    // The handler runs after the transaction has ended, so a slow one does not hold up other users
    // of the store.
    for (const auto& p : payloads) handler(StoreChange{p, true});
  }
}

SqliteDatabase::~SqliteDatabase() {
  {
    // The flag changes under the mutex so that the watcher cannot miss the wake-up between testing
    // it and going to sleep.
    std::lock_guard lock(_watchMutex);
    _stopWatching = true;
  }
  _watchWake.notify_all();
  if (_watcher.joinable()) _watcher.join();
  for (auto& [sql, stmt] : _statements) sqlite3_finalize(stmt);
  sqlite3_close_v2(_db);
}

// The mutex keeps other threads off the connection until the commit or rollback. The work must not
// start another Transaction, since SQLite does not nest BEGIN.
void SqliteDatabase::Transaction(const std::function<void(SqlSession&)>& work) {
  std::lock_guard lock(_mutex);
  // IMMEDIATE takes the write lock up front, so work that reads and then writes does not find
  // another process writing in between.
  ExecPlain(_db, "BEGIN IMMEDIATE");
  try {
    SqliteSession session(_db, _statements, _origin);
    work(session);
  } catch (...) {
    // The result of the rollback is ignored so that the caller sees the original exception.
    sqlite3_exec(_db, "ROLLBACK", nullptr, nullptr, nullptr);
    throw;
  }
  ExecPlain(_db, "COMMIT");
}

}  // namespace umb
