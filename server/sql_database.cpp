/*
 * Chooses a store by the URL's prefix and reads numbers and text out of the text-form columns.
 */
#include "server/sql_database.h"

#include <cstdlib>

#include "server/sqlite_database.h"

namespace umb {

std::unique_ptr<SqlDatabase> OpenSqlDatabase(const std::string& url, int connections) {
  (void)connections;  // one serialised connection
  // rfind from position 0 matches only at the start; "sqlite:a.db" leaves "a.db" after the 7
  // characters of the prefix.
  if (url.rfind("sqlite:", 0) == 0) {
    std::string path = url.substr(7);
    if (path.empty()) throw SqlError("sqlite: empty path");
    return std::make_unique<SqliteDatabase>(path);
  }
  if (url.rfind("postgresql://", 0) == 0 || url.rfind("postgres://", 0) == 0)
    throw SqlError("this program serves SQLite stores only; umbrafen-server serves PostgreSQL");
  throw SqlError("unknown database url (use sqlite:PATH or postgresql://...)");
}

std::int64_t ColumnInt(const SqlRow& row, std::size_t i, std::int64_t fallback) {
  // The fallback covers a short row, NULL and empty text; other text goes to strtoll, which reads
  // "12x" as 12.
  if (i >= row.size() || !row[i] || row[i]->empty()) return fallback;
  return std::strtoll(row[i]->c_str(), nullptr, 10);
}

double ColumnDouble(const SqlRow& row, std::size_t i, double fallback) {
  if (i >= row.size() || !row[i] || row[i]->empty()) return fallback;
  return std::strtod(row[i]->c_str(), nullptr);
}

// NULL and empty text look the same here; read the row itself to tell them apart.
std::string ColumnText(const SqlRow& row, std::size_t i) {
  if (i >= row.size() || !row[i]) return {};
  return *row[i];
}

}  // namespace umb
