#pragma once
#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "server/sql_database.h"

struct pg_conn;

namespace umb {

/// PostgreSQL store through libpq: a fixed pool of connections; several server processes may share one database.
/// Announcements travel by NOTIFY on the store's channel (one per schema); a connection of its own LISTENs for
/// them.
class PostgresDatabase : public SqlDatabase {
 public:
  PostgresDatabase(const std::string& url, int poolSize);
  ~PostgresDatabase() override;
  void Transaction(const std::function<void(SqlSession&)>& work) override;
  std::string EngineName() const override { return "postgresql"; }
  bool SharedBetweenProcesses() const override { return true; }
  bool WatchChanges(std::function<void(const StoreChange&)> handler) override;

 private:
  pg_conn* Acquire();
  void Release(pg_conn* conn);
  pg_conn* Connect();
  void Listen();

  std::string _url;
  std::string _channel;
  std::mutex _mutex;
  std::condition_variable _available;
  std::vector<pg_conn*> _idle;
  std::vector<pg_conn*> _all;
  std::set<int> _ownBackends;  // server processes of our own connections, whose announcements we skip
  std::function<void(const StoreChange&)> _onChange;
  std::atomic<bool> _stopping{false};
  std::thread _listener;
};

}  // namespace umb
