#pragma once
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "server/sql_database.h"

namespace umb {

/// Analytics events as they arrive in batches, and their summary by name and day.
class AnalyticsStore {
 public:
  explicit AnalyticsStore(SqlDatabase& db) : _db(db) {}

  static constexpr std::size_t kMaxBatch = 200;

  /// `batch` is {"events": [{"name": "...", "params": {...}}, ...]}; returns how many were stored.
  std::size_t StoreBatch(const nlohmann::json& batch, const std::string& uid);

  struct SummaryRow {
    std::string name;
    std::string day;
    std::int64_t count = 0;
  };
  std::vector<SummaryRow> Summary();

 private:
  SqlDatabase& _db;
};

}  // namespace umb
