#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

namespace umb {

/// A bound query parameter; values are never pasted into SQL text.
using SqlValue = std::variant<std::nullptr_t, std::int64_t, double, std::string>;
using SqlRow = std::vector<std::optional<std::string>>;

struct SqlResult {
  std::vector<SqlRow> rows;
  std::int64_t affected = 0;
};

/// Raised by the stores on a failed statement or a lost connection; the request handler turns it into a 500.
class SqlError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

/// One connection in use by one request. Queries use "?" placeholders; engines translate as they need.
class SqlSession {
 public:
  virtual ~SqlSession() = default;
  virtual SqlResult Exec(const std::string& sql, const std::vector<SqlValue>& params = {}) = 0;
  /// Holds `key` until the transaction ends, so that a count-then-insert of one owner cannot interleave.
  /// Engines that run one transaction at a time need nothing.
  virtual void LockKey(const std::string& key) { (void)key; }
  /// Makes every read of this transaction see the store at one moment (call it before the first query); a
  /// read made of several queries is otherwise not one answer where other connections write between them.
  /// Engines that run one transaction at a time need nothing.
  virtual void ReadOneMoment() {}
  /// Tells every process watching this store (WatchChanges) about `payload` once the transaction commits.
  virtual void Announce(const std::string& payload) { (void)payload; }
};

/// What a store tells its watchers: a payload announced by a committed transaction of any process, or that the
/// feed was lost or came back (`reliable`); while it is not reliable, announcements may have been missed.
struct StoreChange {
  std::string payload;
  bool reliable = true;
};

/// The server's store: SQLite (one serialised connection) or PostgreSQL (a pool, many server processes).
class SqlDatabase {
 public:
  virtual ~SqlDatabase() = default;
  /// Runs `work` inside one transaction; an exception rolls it back and propagates.
  virtual void Transaction(const std::function<void(SqlSession&)>& work) = 0;
  virtual std::string EngineName() const = 0;
  /// Whether other server processes may write this store; their writes then reach WatchChanges only.
  virtual bool SharedBetweenProcesses() const { return false; }
  /// Starts delivering the announcements of other processes to `handler` (on a thread of the store's own).
  /// Stores that one process owns announce nothing and return false.
  virtual bool WatchChanges(std::function<void(const StoreChange&)> handler) {
    (void)handler;
    return false;
  }
};

/// Opens "sqlite:PATH"; any other URL throws SqlError (the PostgreSQL store is umbrafen-server's own).
std::unique_ptr<SqlDatabase> OpenSqlDatabase(const std::string& url, int connections);

/// Helpers to read the text-form columns both engines return.
std::int64_t ColumnInt(const SqlRow& row, std::size_t i, std::int64_t fallback = 0);
double ColumnDouble(const SqlRow& row, std::size_t i, double fallback = 0);
std::string ColumnText(const SqlRow& row, std::size_t i);

}  // namespace umb
