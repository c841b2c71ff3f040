/*
 * Runs SQL transactions on a fixed pool of libpq connections, and is compiled only when
 * UMB_HAVE_POSTGRES is defined. Transaction takes an idle connection, or waits for one, and lends
 * it to the callback through a session that turns values into text parameters and results into
 * rows. Failures surface as SqlError, and the connection returns to the pool either way. The mutex
 * and condition variable guard the idle list alone.
 */
#ifdef UMB_HAVE_POSTGRES
#include "server/postgres_database.h"

#include <libpq-fe.h>

#include <algorithm>

namespace umb {
namespace {

constexpr Oid kInt8Oid = 20;
constexpr Oid kFloat8Oid = 701;
constexpr Oid kTextOid = 25;

// Our queries are written with "?" placeholders and hold no "?" inside literals.
std::string ToDollarPlaceholders(const std::string& sql) {
  // Numbers follow the order of appearance: "a = ? AND b = ?" becomes "a = $1 AND b = $2", so
  // parameters must be passed in that order.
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
  explicit PostgresSession(PGconn* conn) : _conn(conn) {}

  SqlResult Exec(const std::string& sql, const std::vector<SqlValue>& params) override {
    // Backing storage for the pointers in `values`; resizing it before the query is sent would
    // leave them dangling.
    std::vector<std::string> texts(params.size());
    std::vector<const char*> values(params.size());
    std::vector<Oid> types(params.size());
    for (std::size_t i = 0; i < params.size(); ++i) {
      const SqlValue& v = params[i];
      if (std::holds_alternative<std::nullptr_t>(v)) {
        values[i] = nullptr;
        // With type 0 the server works out the null's type itself.
        types[i] = 0;
        continue;
      }
      if (auto* n = std::get_if<std::int64_t>(&v)) {
        texts[i] = std::to_string(*n);
        types[i] = kInt8Oid;
      } else if (auto* d = std::get_if<double>(&v)) {
        char buf[64];
        // Fewer than 17 digits could change a double on its way to the server.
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
    // Null lengths are fine because text parameters end at their terminator; the final 0 asks for
    // results as text too.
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
        if (!PQgetisnull(res, r, c)) row[c] = std::string(PQgetvalue(res, r, c), PQgetlength(res, r, c));
      }
      result.rows.push_back(std::move(row));
    }
    // Commands that touch no rows give an empty string, which stoll would reject by throwing.
    const char* tuples = PQcmdTuples(res);
    result.affected = (tuples && *tuples) ? std::stoll(tuples) : 0;
    PQclear(res);
    return result;
  }

 private:
  PGconn* _conn;
};

void ExecPlain(PGconn* conn, const char* sql) {
  PGresult* res = PQexec(conn, sql);
  bool ok = PQresultStatus(res) == PGRES_COMMAND_OK || PQresultStatus(res) == PGRES_TUPLES_OK;
  // The text belongs to the result, so it is copied before PQclear.
  std::string msg = ok ? "" : PQresultErrorMessage(res);
  PQclear(res);
  if (!ok) throw SqlError("postgresql: " + msg);
}

}  // namespace

PostgresDatabase::PostgresDatabase(const std::string& url, int poolSize) : _url(url) {
  // A size of zero or less still opens one connection; otherwise the first Acquire would never
  // return.
  int n = std::max(1, poolSize);
  for (int i = 0; i < n; ++i) {
    PGconn* conn = Connect();
    _all.push_back(conn);
    _idle.push_back(conn);
  }
}

PostgresDatabase::~PostgresDatabase() {
  for (PGconn* conn : _all) PQfinish(conn);
}

PGconn* PostgresDatabase::Connect() {
  PGconn* conn = PQconnectdb(_url.c_str());
  if (PQstatus(conn) != CONNECTION_OK) {
    std::string msg = PQerrorMessage(conn);
    PQfinish(conn);
    // Only the constructor calls this, and its throw skips the destructor, so earlier connections
    // are closed here.
    for (PGconn* c : _all) PQfinish(c);
    _all.clear();
    throw SqlError("cannot connect to postgresql: " + msg);
  }
  ExecPlain(conn, "SET client_min_messages TO warning");
  return conn;
}

PGconn* PostgresDatabase::Acquire() {
  std::unique_lock lock(_mutex);
  // The predicate is checked again after each wake-up, so a spurious one cannot pop from an empty
  // list.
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
  // Its destructor releases the connection even when BEGIN, the callback or COMMIT throws.
  struct Returner {
    PostgresDatabase* db;
    PGconn* conn;
    ~Returner() { db->Release(conn); }
  } returner{this, conn};
  // If the reset fails, BEGIN fails next and throws SqlError.
  if (PQstatus(conn) != CONNECTION_OK) PQreset(conn);
  ExecPlain(conn, "BEGIN");
  try {
    PostgresSession session(conn);
    work(session);
  } catch (...) {
    PGresult* res = PQexec(conn, "ROLLBACK");
    PQclear(res);
    throw;
  }
  ExecPlain(conn, "COMMIT");
}

}  // namespace umb
#endif
