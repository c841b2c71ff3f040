#pragma once
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>

#include "server/sql_database.h"

struct sqlite3;
struct sqlite3_stmt;

namespace umb {

/// SQLite store: one connection in WAL mode, serialised by a mutex so that each transaction runs alone.
/// Announcements are kept a few minutes in a table of their own, so another process over the same file (the
/// operator's command line, a second game) reaches this one's watchers within half a second.
class SqliteDatabase : public SqlDatabase {
 public:
  explicit SqliteDatabase(const std::string& path);
  ~SqliteDatabase() override;
  void Transaction(const std::function<void(SqlSession&)>& work) override;
  std::string EngineName() const override { return "sqlite"; }
  bool WatchChanges(std::function<void(const StoreChange&)> handler) override;

 private:
  void Poll(std::function<void(const StoreChange&)> handler, std::int64_t after);

  std::string _origin;  // this process's mark on its own announcements
  std::mutex _watchMutex;
  std::condition_variable _watchWake;
  bool _stopWatching = false;
  std::thread _watcher;
  std::mutex _mutex;
  sqlite3* _db = nullptr;
  std::unordered_map<std::string, sqlite3_stmt*> _statements;  // prepared once, reused by every transaction
};

}  // namespace umb
