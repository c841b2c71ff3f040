/*
 * Runs SQL transactions on a fixed pool of libpq connections and relays change announcements from
 * other processes. A transaction borrows a connection, runs the callback between BEGIN and COMMIT,
 * and hands the connection back however it ends. A separate thread LISTENs on a connection outside
 * the pool and passes notifications to the handler, skipping those sent by the pool's own
 * backends. Once threads run, the mutex guards the idle list and the set of backend ids.
 */
#include "server/postgres/postgres_database.h"

#include <libpq-fe.h>
#include <poll.h>

#include <algorithm>
#include <cerrno>
#include <chrono>

namespace umb {
namespace {

constexpr Oid kInt8Oid = 20;
constexpr Oid kFloat8Oid = 701;
constexpr Oid kTextOid = 25;
constexpr const char* kChannel = "umb_store_changes";

// Our queries are written with "?" placeholders and hold no "?" inside literals.
std::string ToDollarPlaceholders(const std::string& sql) {
  // "VALUES (?, ?)" becomes "VALUES ($1, $2)", the only placeholder form the server knows.
  std::string out;
  out.reserve(sql.size() + 16);
  int n = 0;
  for (char c : sql) {
    if (c == '?') out += "$" + std::to_string(++n);
    else out += c;
  }
  return out;
}

class PostgresSession : public SqlSession {
 public:
  // Both are borrowed: the connection returns to the pool and the channel string belongs to the
  // database, so a session must not outlive its transaction.
  PostgresSession(PGconn* conn, const std::string& channel) : _conn(conn), _channel(channel) {}

  SqlResult Exec(const std::string& sql, const std::vector<SqlValue>& params) override {
    // Owns the text that `values` points into. It is sized up front and never grows, so the
    // pointers hold until the query has been sent.
    std::vector<std::string> texts(params.size());
    std::vector<const char*> values(params.size());
    std::vector<Oid> types(params.size());
    for (std::size_t i = 0; i < params.size(); ++i) {
      const SqlValue& v = params[i];
      if (std::holds_alternative<std::nullptr_t>(v)) {
        values[i] = nullptr;
        // Type 0 lets the server infer the type of a null from its place in the query.
        types[i] = 0;
        continue;
      }
      if (auto* n = std::get_if<std::int64_t>(&v)) {
        texts[i] = std::to_string(*n);
        types[i] = kInt8Oid;
      } else if (auto* d = std::get_if<double>(&v)) {
        char buf[64];
        // 17 significant digits are enough to bring a double back unchanged.
        std::snprintf(buf, sizeof buf, "%.17g", *d);
        texts[i] = buf;
        types[i] = kFloat8Oid;
      } else {
        texts[i] = std::get<std::string>(v);
        types[i] = kTextOid;
      }
      values[i] = texts[i].c_str();
    }
    std::string pgSql = ToDollarPlaceholders(sql);
    PGresult* res = PQexecParams(_conn, pgSql.c_str(), static_cast<int>(params.size()), types.data(), values.data(),
                                 nullptr, nullptr, 0);
    ExecStatusType status = PQresultStatus(res);
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) {
      std::string msg = PQresultErrorMessage(res);
      PQclear(res);
      throw SqlError("postgresql: " + msg);
    }
    SqlResult result;
    int rows = PQntuples(res), cols = PQnfields(res);
    result.rows.reserve(rows);
    for (int r = 0; r < rows; ++r) {
      SqlRow row(cols);
      for (int c = 0; c < cols; ++c) {
        // The length is passed so that the copy does not depend on a terminator; a NULL column
        // keeps the value the row was built with.
        if (!PQgetisnull(res, r, c)) row[c] = std::string(PQgetvalue(res, r, c), PQgetlength(res, r, c));
      }
      result.rows.push_back(std::move(row));
    }
    // Empty for commands without a row count, such as SET, which then report 0.
    const char* tuples = PQcmdTuples(res);
    result.affected = (tuples && *tuples) ? std::stoll(tuples) : 0;
    PQclear(res);
    return result;
  }

  // The lock ends with the transaction. Keys are hashed to 64 bits, so two different keys may
  // share a lock, which costs waiting but not correctness.
  void LockKey(const std::string& key) override { Exec("SELECT pg_advisory_xact_lock(hashtextextended(?, 0))", {key}); }
  // NOTIFY inside the transaction is delivered at its commit and dropped by a rollback.
  void ReadOneMoment() override { Exec("SET TRANSACTION ISOLATION LEVEL REPEATABLE READ", {}); }
  void Announce(const std::string& payload) override { Exec("SELECT pg_notify(?, ?)", {_channel, payload}); }

 private:
  PGconn* _conn;
  const std::string& _channel;
};

void ExecPlain(PGconn* conn, const char* sql) {
  PGresult* res = PQexec(conn, sql);
  bool ok = PQresultStatus(res) == PGRES_COMMAND_OK || PQresultStatus(res) == PGRES_TUPLES_OK;
  // Copied before PQclear, which frees the result the message belongs to.
  std::string msg = ok ? "" : PQresultErrorMessage(res);
  PQclear(res);
  if (!ok) throw SqlError("postgresql: " + msg);
}

}  // namespace

PostgresDatabase::PostgresDatabase(const std::string& url, int poolSize) : _url(url) {
  // At least one connection, since Acquire would wait forever on an empty pool.
  int n = std::max(1, poolSize);
  for (int i = 0; i < n; ++i) {
    PGconn* conn = Connect();
    _all.push_back(conn);
    _ownBackends.insert(PQbackendPID(conn));
    _idle.push_back(conn);
  }
  // One channel per store: stores in other schemas of the same database must not drop each other's caches.
  PGresult* res = PQexec(_all.front(), "SELECT current_schema()");
  std::string schema = PQresultStatus(res) == PGRES_TUPLES_OK && PQntuples(res) == 1 && !PQgetisnull(res, 0, 0)
                           ? PQgetvalue(res, 0, 0)
                           : "";
  PQclear(res);
  // Schema "blue" gives "umb_store_changes_blue". PostgreSQL limits a channel name to 63 bytes,
  // hence the cut.
  _channel = schema.empty() || schema == "public" ? kChannel : (std::string(kChannel) + "_" + schema).substr(0, 63);
}

PostgresDatabase::~PostgresDatabase() {
  // The flag has to be set before the join, or the listener would keep looping.
  _stopping = true;
  if (_listener.joinable()) _listener.join();
  for (PGconn* conn : _all) PQfinish(conn);
}

bool PostgresDatabase::WatchChanges(std::function<void(const StoreChange&)> handler) {
  if (_listener.joinable()) return false;
  // Set before the thread starts, so the listener can read it without a lock.
  _onChange = std::move(handler);
  _listener = std::thread([this] { Listen(); });
  return true;
}

// Until LISTEN runs on a fresh connection, announcements may be missed: the watcher hears "unreliable" first
// and "reliable" once listening again, and drops what it holds both times.
void PostgresDatabase::Listen() {
  bool reported = true;  // the watcher starts out trusting, so say it when that is not so yet
  auto report = [&](bool reliable) {
    if (reported == reliable) return;
    reported = reliable;
    _onChange(StoreChange{"", reliable});
  };
  report(false);
  while (!_stopping) {
    PGconn* conn = PQconnectdb(_url.c_str());
    bool ok = PQstatus(conn) == CONNECTION_OK;
    if (ok) {
      // Quoting keeps upper case and odd characters of the schema name; pg_notify takes the name
      // literally, so both sides must agree on it.
      char* quoted = PQescapeIdentifier(conn, _channel.c_str(), _channel.size());
      PGresult* res = PQexec(conn, (std::string("LISTEN ") + (quoted ? quoted : kChannel)).c_str());
      PQfreemem(quoted);
      ok = PQresultStatus(res) == PGRES_COMMAND_OK;
      PQclear(res);
    }
    if (ok) report(true);
    while (ok && !_stopping) {
      pollfd p{PQsocket(conn), POLLIN, 0};
      // Waking every 200 ms lets the loop see _stopping even when nothing is announced.
      int n = ::poll(&p, 1, 200);
      if (n < 0 && errno != EINTR) break;
      // PQnotifies only hands out what has already been read from the socket, so this read must
      // come first.
      if (n > 0 && !PQconsumeInput(conn)) break;
      while (PGnotify* note = PQnotifies(conn)) {
        // This process's own writes were applied at their commit already.
        bool own;
        {
          std::lock_guard lock(_mutex);
          // Locked because a transaction that reconnects edits the set; the lock is gone again
          // before the handler runs.
          own = _ownBackends.count(note->be_pid) != 0;
        }
        if (!own) _onChange(StoreChange{note->extra ? note->extra : "", true});
        PQfreemem(note);
      }
      ok = PQstatus(conn) == CONNECTION_OK;
    }
    PQfinish(conn);
    if (_stopping) break;
    report(false);
    // About one second between attempts, in short steps so that shutdown need not wait it out.
    for (int i = 0; i < 10 && !_stopping; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
}

PGconn* PostgresDatabase::Connect() {
  PGconn* conn = PQconnectdb(_url.c_str());
  if (PQstatus(conn) != CONNECTION_OK) {
    std::string msg = PQerrorMessage(conn);
    PQfinish(conn);
    // A throw from the constructor means the destructor never runs, so the connections opened so
    // far are closed here.
    for (PGconn* c : _all) PQfinish(c);
    _all.clear();
    throw SqlError("cannot connect to postgresql: " + msg);
  }
  ExecPlain(conn, "SET client_min_messages TO warning");
  return conn;
}

PGconn* PostgresDatabase::Acquire() {
  std::unique_lock lock(_mutex);
  // There is no time limit. A callback that starts another transaction needs a second connection,
  // and with a pool of one it would wait for itself.
  _available.wait(lock, [&] { return !_idle.empty(); });
  PGconn* conn = _idle.back();
  _idle.pop_back();
  return conn;
}

void PostgresDatabase::Release(PGconn* conn) {
  {
    std::lock_guard lock(_mutex);
    _idle.push_back(conn);
  }
  _available.notify_one();
}

void PostgresDatabase::Transaction(const std::function<void(SqlSession&)>& work) {
  PGconn* conn = Acquire();
  // Gives the connection back on each way out, including a throw from BEGIN or COMMIT.
  struct Returner {
    PostgresDatabase* db;
    PGconn* conn;
    ~Returner() { db->Release(conn); }
  } returner{this, conn};
  if (PQstatus(conn) != CONNECTION_OK) {
    // Read before the reset, which brings a new backend with another id. The set must follow, or
    // this process would treat its own announcements as foreign.
    int old = PQbackendPID(conn);
    PQreset(conn);
    std::lock_guard lock(_mutex);
    _ownBackends.erase(old);
    _ownBackends.insert(PQbackendPID(conn));
  }
  ExecPlain(conn, "BEGIN");
  try {
    PostgresSession session(conn, _channel);
    work(session);
  } catch (...) {
    // The outcome is ignored so that the callback's exception is the one the caller sees.
    PGresult* res = PQexec(conn, "ROLLBACK");
    PQclear(res);
    throw;
  }
  ExecPlain(conn, "COMMIT");
}

}  // namespace umb
