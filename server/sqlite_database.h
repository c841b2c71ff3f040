#pragma once
#include <mutex>
#include <string>
#include <unordered_map>

#include "server/sql_database.h"

struct sqlite3;
struct sqlite3_stmt;

namespace umb {

/// SQLite store: one connection in WAL mode, serialised by a mutex so that each transaction runs alone.
class SqliteDatabase : public SqlDatabase {
 public:
  explicit SqliteDatabase(const std::string& path);
  ~SqliteDatabase() override;
  void Transaction(const std::function<void(SqlSession&)>& work) override;
  std::string EngineName() const override { return "sqlite"; }

 private:
  std::mutex _mutex;
  sqlite3* _db = nullptr;
  std::unordered_map<std::string, sqlite3_stmt*> _statements;  // prepared once, reused by every transaction
};

}  // namespace umb
