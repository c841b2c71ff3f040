#pragma once
#include <condition_variable>
#include <mutex>
#include <string>
#include <vector>

#include "server/sql_database.h"

struct pg_conn;

namespace umb {

/// PostgreSQL store through libpq: a fixed pool of connections; several server processes may share one database.
class PostgresDatabase : public SqlDatabase {
 public:
  PostgresDatabase(const std::string& url, int poolSize);
  ~PostgresDatabase() override;
  void Transaction(const std::function<void(SqlSession&)>& work) override;
  std::string EngineName() const override { return "postgresql"; }

 private:
  pg_conn* Acquire();
  void Release(pg_conn* conn);
  pg_conn* Connect();

  std::string _url;
  std::mutex _mutex;
  std::condition_variable _available;
  std::vector<pg_conn*> _idle;
  std::vector<pg_conn*> _all;
};

}  // namespace umb
