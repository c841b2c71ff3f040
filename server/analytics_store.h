#pragma once
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "server/server_settings.h"
#include "server/sql_database.h"

namespace umb {

/// Analytics events as they arrive in batches, and their summary by name and day. The bytes stored are counted
/// per account and day (callers without a token share one count), so that nobody can fill the disk.
class AnalyticsStore {
 public:
  AnalyticsStore(SqlDatabase& db, const ServerSettings& settings) : _db(db), _settings(settings) {}

  static constexpr std::size_t kMaxBatch = 200;

  /// `batch` is {"events": [{"name": "...", "params": {...}}, ...]}; returns how many were stored.
  /// A batch past a byte quota is refused whole with a 429 that names the quota.
  std::size_t StoreBatch(const nlohmann::json& batch, const std::string& uid);

  struct SummaryRow {
    std::string name;
    std::string day;
    std::int64_t count = 0;
  };
  std::vector<SummaryRow> Summary();

 private:
  SqlDatabase& _db;
  const ServerSettings& _settings;
};

}  // namespace umb
