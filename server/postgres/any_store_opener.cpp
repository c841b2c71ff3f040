/*
 * Chooses the store engine by URL prefix: PostgreSQL for its two schemes, OpenSqlDatabase for
 * whatever else is given.
 */
#include "server/postgres/any_store_opener.h"

#include "server/postgres/postgres_database.h"

namespace umb {

std::unique_ptr<SqlDatabase> OpenAnyStore(const std::string& url, int connections) {
  if (url.rfind("postgresql://", 0) == 0 || url.rfind("postgres://", 0) == 0)
    return std::make_unique<PostgresDatabase>(url, connections);
  return OpenSqlDatabase(url, connections);
}

}  // namespace umb
