/*
 * Checks a batch of client events, then stores it together with its byte count in one database
 * transaction; a grouped query reads the events back as counts by name and day. StoreBatch
 * validates the whole batch and builds its rows before it opens the transaction, where it takes a
 * lock, compares the quotas and only then inserts. The events table and the usage table must grow
 * together, because the quotas are read from the usage rows alone.
 */
#include "server/analytics_store.h"

#include <cctype>
#include <ctime>

#include "server/api_error.h"
#include "server/crypto_utils.h"

namespace umb {
namespace {

bool IsEventName(const std::string& name) {
  if (name.empty() || name.size() > 40) return false;
  // isalnum is undefined for negative values, so bytes above 127 must be read as unsigned.
  for (unsigned char c : name)
    if (!(std::isalnum(c) || c == '_')) return false;
  return true;
}

// 86400000 ms becomes 86400 s and gives "1970-01-02"; UTC keeps the quota day independent of the
// server's time zone.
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
  // One clock reading serves the whole batch, so its day and received time agree.
  std::int64_t now = NowMillis();
  std::string day = UtcDay(now);
  std::vector<std::pair<std::string, std::string>> rows;
  std::int64_t bytes = 0;
  // An event named "jump" without params counts 4 + 2 = 6 bytes: the name plus "{}".
  for (const auto& e : events) {
    rows.emplace_back(e["name"].get<std::string>(), e.contains("params") ? e["params"].dump() : "{}");
    bytes += static_cast<std::int64_t>(rows.back().first.size() + rows.back().second.size());
  }
  const LimitSettings& l = _settings.limits;
  _db.Transaction([&](SqlSession& s) {
    s.LockKey("analytics:" + uid);  // concurrent batches of one account cannot pass a quota together
    auto today = s.Exec("SELECT bytes FROM analytics_usage WHERE subject = ? AND day = ?", {uid, day});
    std::int64_t usedToday = today.rows.empty() ? 0 : ColumnInt(today.rows[0], 0);
    if (uid.empty()) {
      if (usedToday + bytes > l.analyticsAnonymousBytesPerDay) throw ApiError::TooMany("analytics_anonymous_bytes_per_day", 3600);
    } else {
      if (usedToday + bytes > l.analyticsBytesPerAccountDay) throw ApiError::TooMany("analytics_bytes_per_account_day", 3600);
      // The sum spans the account's days, so waiting for tomorrow frees nothing and the retry time
      // is 0.
      auto total = s.Exec("SELECT COALESCE(SUM(bytes), 0) FROM analytics_usage WHERE subject = ?", {uid});
      if (ColumnInt(total.rows.at(0), 0) + bytes > l.analyticsBytesPerAccountTotal)
        throw ApiError::TooMany("analytics_bytes_per_account_total", 0);
    }
    for (const auto& [name, params] : rows)
      s.Exec("INSERT INTO analytics_events (name, day, uid, params, received) VALUES (?, ?, ?, ?, ?)",
             {name, day, uid.empty() ? SqlValue(nullptr) : SqlValue(uid), params, now});
    // The first batch of a day inserts the row and later ones add to it: 600 stored and 50 new
    // give 650.
    s.Exec("INSERT INTO analytics_usage (subject, day, bytes) VALUES (?, ?, ?)"
           " ON CONFLICT (subject, day) DO UPDATE SET bytes = analytics_usage.bytes + excluded.bytes",
           {uid, day, bytes});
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
