#include "server/analytics_store.h"

#include <cctype>
#include <ctime>

#include "server/api_error.h"
#include "server/crypto_utils.h"

namespace umb {
namespace {

bool IsEventName(const std::string& name) {
  if (name.empty() || name.size() > 40) return false;
  for (unsigned char c : name)
    if (!(std::isalnum(c) || c == '_')) return false;
  return true;
}

std::string UtcDay(std::int64_t millis) {
  std::time_t t = static_cast<std::time_t>(millis / 1000);
  std::tm tm{};
  gmtime_r(&t, &tm);
  char buf[16];
  std::strftime(buf, sizeof buf, "%Y-%m-%d", &tm);
  return buf;
}

}  // namespace

std::size_t AnalyticsStore::StoreBatch(const nlohmann::json& batch, const std::string& uid) {
  if (!batch.is_object() || !batch.contains("events") || !batch["events"].is_array())
    throw ApiError(400, "expected {\"events\": [...]}");
  const auto& events = batch["events"];
  if (events.size() > kMaxBatch) throw ApiError(413, "too many events in one batch");
  for (const auto& e : events) {
    if (!e.is_object() || !e.contains("name") || !e["name"].is_string() || !IsEventName(e["name"].get<std::string>()))
      throw ApiError(400, "each event needs a name of letters, digits and '_'");
    if (e.contains("params") && !(e["params"].is_object() && e["params"].size() <= 25))
      throw ApiError(400, "event params must be an object of at most 25 entries");
  }
  std::int64_t now = NowMillis();
  std::string day = UtcDay(now);
  _db.Transaction([&](SqlSession& s) {
    for (const auto& e : events) {
      std::string params = e.contains("params") ? e["params"].dump() : "{}";
      s.Exec("INSERT INTO analytics_events (name, day, uid, params, received) VALUES (?, ?, ?, ?, ?)",
             {e["name"].get<std::string>(), day, uid.empty() ? SqlValue(nullptr) : SqlValue(uid), params, now});
    }
  });
  return events.size();
}

std::vector<AnalyticsStore::SummaryRow> AnalyticsStore::Summary() {
  std::vector<SummaryRow> out;
  _db.Transaction([&](SqlSession& s) {
    auto r = s.Exec("SELECT name, day, COUNT(*) FROM analytics_events GROUP BY name, day ORDER BY day, name");
    for (const auto& row : r.rows) out.push_back({ColumnText(row, 0), ColumnText(row, 1), ColumnInt(row, 2)});
  });
  return out;
}

}  // namespace umb
