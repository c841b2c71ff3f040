/*
 * Holds typed values by key in memory and keeps them in one SQLite table. Opening loads the table,
 * so getters don't touch the database; setters and deletes change _values at once and note the
 * change for Flush, which writes all notes in one transaction. Until then they exist only in
 * memory, with a last try in the destructor. The connection is opened without SQLite's own mutex,
 * so it must not be used from several threads at once.
 */
#include "platform/store/key_value_store.h"

#include <sqlite3.h>

#include <limits>

#include "platform/log/debug.h"

namespace umb {
namespace {

// These numbers are stored in the kind column, so renumbering them would misread existing files.
enum Kind : int { kInt = 0, kFloat = 1, kString = 2 };

std::string DbError(sqlite3* db, const char* what) { return std::string(what) + ": " + sqlite3_errmsg(db); }

bool Exec(sqlite3* db, const char* sql, std::string* error) {
  char* msg = nullptr;
  if (sqlite3_exec(db, sql, nullptr, nullptr, &msg) == SQLITE_OK) return true;
  if (error) *error = std::string(sql) + ": " + (msg ? msg : "error");
  sqlite3_free(msg);
  return false;
}

// Statement holder so every early return finalizes.
struct Stmt {
  sqlite3_stmt* s = nullptr;
  ~Stmt() { sqlite3_finalize(s); }
};

}  // namespace

std::unique_ptr<KeyValueStore> KeyValueStore::Open(const std::filesystem::path& file, std::string* error,
                                                   bool* fileIsBroken) {
  if (fileIsBroken) *fileIsBroken = false;
  sqlite3* db = nullptr;
  int rc = sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                           nullptr);
  if (rc != SQLITE_OK) {
    if (error) *error = db ? DbError(db, "open") : "open: out of memory";
    // SQLite usually hands back a handle even when opening fails, and it must still be closed;
    // closing null does nothing.
    sqlite3_close(db);
    return nullptr;
  }
  sqlite3_busy_timeout(db, 2000);
  std::unique_ptr<KeyValueStore> store(new KeyValueStore(db, file));
  if (!store->Load(error)) {
    // Read before returning, since destroying the store closes the handle. A locked file, for one,
    // does not count as broken.
    int code = sqlite3_errcode(db);
    if (fileIsBroken) *fileIsBroken = code == SQLITE_NOTADB || code == SQLITE_CORRUPT;
    return nullptr;
  }
  return store;
}

KeyValueStore::KeyValueStore(sqlite3* db, std::filesystem::path file) : _db(db), _file(std::move(file)) {}

KeyValueStore::~KeyValueStore() {
  if (HasPendingChanges()) {
    std::string error;
    if (!Flush(&error)) Debug::Log("KeyValueStore: final flush of " + _file.string() + " failed: " + error);
  }
  sqlite3_close(_db);
}

bool KeyValueStore::Load(std::string* error) {
  // WAL with synchronous=FULL: a commit is durable once Flush returns, and a torn commit is rolled back on open.
  if (!Exec(_db, "PRAGMA journal_mode=WAL", error) || !Exec(_db, "PRAGMA synchronous=FULL", error) ||
      !Exec(_db,
            "CREATE TABLE IF NOT EXISTS kv(key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value, "
            "check_value BLOB) WITHOUT ROWID",
            error))
    return false;
  Stmt st;
  if (sqlite3_prepare_v2(_db, "SELECT key, kind, value, check_value FROM kv", -1, &st.s, nullptr) != SQLITE_OK) {
    if (error) *error = DbError(_db, "load");
    return false;
  }
  int rc;
  while ((rc = sqlite3_step(st.s)) == SQLITE_ROW) {
    auto text = [&](int col) {
      // Text is fetched before its byte count, as fetching may convert the value.
      auto* p = reinterpret_cast<const char*>(sqlite3_column_text(st.s, col));
      return std::string(p ? p : "", static_cast<std::size_t>(sqlite3_column_bytes(st.s, col)));
    };
    std::string key = text(0);
    Entry e;
    // `continue` leaves a row out of _values but not out of the file. An int row holding
    // 3000000000, above the maximum of 2147483647, is skipped this way.
    switch (sqlite3_column_int(st.s, 1)) {
      case kInt: {
        sqlite3_int64 v = sqlite3_column_int64(st.s, 2);
        if (sqlite3_column_type(st.s, 2) != SQLITE_INTEGER || v < std::numeric_limits<int>::min() ||
            v > std::numeric_limits<int>::max())
          continue;  // an edited row that no longer holds an int is as good as absent
        e.value = static_cast<int>(v);
        break;
      }
      case kFloat:
        // The value column has no declared type, so SQLite keeps what Flush bound: 5.0 comes back
        // as a float, not an integer.
        if (sqlite3_column_type(st.s, 2) != SQLITE_FLOAT) continue;
        e.value = static_cast<float>(sqlite3_column_double(st.s, 2));
        break;
      case kString:
        e.value = text(2);
        break;
      default:
        continue;
    }
    // An empty blob also yields a null pointer yet is a check of length zero, so the column type
    // decides whether there is one.
    if (sqlite3_column_type(st.s, 3) != SQLITE_NULL) {
      auto* p = static_cast<const char*>(sqlite3_column_blob(st.s, 3));
      e.check = std::string(p ? p : "", static_cast<std::size_t>(sqlite3_column_bytes(st.s, 3)));
    }
    _values.insert_or_assign(std::move(key), std::move(e));
  }
  // Any other end is a read error; accepting it would pass off a partial table as the whole.
  if (rc != SQLITE_DONE) {
    if (error) *error = DbError(_db, "load");
    return false;
  }
  return true;
}

// A later write to a key replaces its pending one, so Flush writes just the last. The entry must
// be copied first and moved second.
void KeyValueStore::Put(std::string_view key, Entry entry) {
  _values.insert_or_assign(std::string(key), entry);
  _pending.insert_or_assign(std::string(key), std::move(entry));
}

// Plain setters carry no check, so overwriting a checked value drops its check.
void KeyValueStore::SetInt(std::string_view key, int value) { Put(key, Entry{value, std::nullopt}); }
void KeyValueStore::SetFloat(std::string_view key, float value) { Put(key, Entry{value, std::nullopt}); }
void KeyValueStore::SetString(std::string_view key, std::string_view value) {
  Put(key, Entry{std::string(value), std::nullopt});
}
void KeyValueStore::SetChecked(std::string_view key, Value value, std::string check) {
  Put(key, Entry{std::move(value), std::move(check)});
}

std::optional<KeyValueStore::Entry> KeyValueStore::GetEntry(std::string_view key) const {
  auto it = _values.find(key);
  if (it == _values.end()) return std::nullopt;
  return it->second;
}

int KeyValueStore::GetInt(std::string_view key, int defaultValue) const {
  auto it = _values.find(key);
  if (it == _values.end()) return defaultValue;
  // Types are not converted: a key holding the float 2.5 gives GetInt its default.
  auto* v = std::get_if<int>(&it->second.value);
  return v ? *v : defaultValue;
}

float KeyValueStore::GetFloat(std::string_view key, float defaultValue) const {
  auto it = _values.find(key);
  if (it == _values.end()) return defaultValue;
  auto* v = std::get_if<float>(&it->second.value);
  return v ? *v : defaultValue;
}

std::string KeyValueStore::GetString(std::string_view key, std::string_view defaultValue) const {
  auto it = _values.find(key);
  if (it == _values.end()) return std::string(defaultValue);
  auto* v = std::get_if<std::string>(&it->second.value);
  return v ? *v : std::string(defaultValue);
}

std::vector<std::string> KeyValueStore::Keys() const {
  std::vector<std::string> keys;
  for (auto& kv : _values) keys.push_back(kv.first);
  return keys;
}

bool KeyValueStore::HasKey(std::string_view key) const { return _values.find(key) != _values.end(); }

void KeyValueStore::DeleteKey(std::string_view key) {
  _values.erase(std::string(key));
  // An empty optional marks a deletion. It is noted even for a key not in memory, so a row Load
  // skipped is removed too.
  _pending.insert_or_assign(std::string(key), std::nullopt);
}

void KeyValueStore::DeleteAll() {
  _values.clear();
  // Earlier changes are moot once the table is cleared. Setting a, DeleteAll, then setting b
  // flushes as a full delete and one insert.
  _pending.clear();
  _clearAll = true;
}

bool KeyValueStore::Flush(std::string* error) {
  if (!HasPendingChanges()) return true;
  std::string why;
  // Callers build the text before this runs, because ROLLBACK replaces the connection's last
  // error. Pending changes stay, so a later Flush tries again.
  auto fail = [&](std::string text) {
    Exec(_db, "ROLLBACK", nullptr);
    Debug::Log("KeyValueStore: flush of " + _file.string() + " failed: " + text);
    if (error) *error = std::move(text);
    return false;
  };
  // Takes the write lock up front, waiting up to the two seconds set in Open. A failure here has
  // no transaction to roll back, so it bypasses `fail`.
  if (!Exec(_db, "BEGIN IMMEDIATE", &why)) {
    Debug::Log("KeyValueStore: flush of " + _file.string() + " failed: " + why);
    if (error) *error = why;
    return false;
  }
  if (_clearAll && !Exec(_db, "DELETE FROM kv", &why)) return fail(why);
  Stmt put, del;
  if (sqlite3_prepare_v2(_db, "INSERT OR REPLACE INTO kv(key, kind, value, check_value) VALUES(?,?,?,?)", -1, &put.s,
                         nullptr) != SQLITE_OK ||
      sqlite3_prepare_v2(_db, "DELETE FROM kv WHERE key = ?", -1, &del.s, nullptr) != SQLITE_OK)
    return fail(DbError(_db, "prepare"));
  for (auto& [key, entry] : _pending) {
    sqlite3_stmt* s = entry ? put.s : del.s;
    // A stepped statement must be reset before it is bound again. Parameter 4 is bound only for
    // entries with a check, so without clearing, the previous entry's check would be written here.
    sqlite3_reset(s);
    sqlite3_clear_bindings(s);
    // SQLITE_STATIC makes no copy, so _pending must stay unchanged while the rows are written.
    sqlite3_bind_text(s, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    if (entry) {
      if (auto* i = std::get_if<int>(&entry->value)) {
        sqlite3_bind_int(s, 2, kInt);
        sqlite3_bind_int(s, 3, *i);
      } else if (auto* f = std::get_if<float>(&entry->value)) {
        sqlite3_bind_int(s, 2, kFloat);
        sqlite3_bind_double(s, 3, *f);
      } else {
        auto& str = std::get<std::string>(entry->value);
        sqlite3_bind_int(s, 2, kString);
        sqlite3_bind_text(s, 3, str.data(), static_cast<int>(str.size()), SQLITE_STATIC);
      }
      if (entry->check) sqlite3_bind_blob(s, 4, entry->check->data(), static_cast<int>(entry->check->size()), SQLITE_STATIC);
    }
    if (sqlite3_step(s) != SQLITE_DONE) return fail(DbError(_db, "write"));
  }
  if (!Exec(_db, "COMMIT", &why)) return fail(why);
  _pending.clear();
  _clearAll = false;
  return true;
}

}  // namespace umb
