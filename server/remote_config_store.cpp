/*
 * Checks operator-set configuration values and keeps them as text rows in the remote_config table,
 * with one transaction per call. Set validates key and form before it touches the database, so a
 * refused value leaves the stored one as it was.
 */
#include "server/remote_config_store.h"

#include <nlohmann/json.hpp>

#include "server/api_error.h"
#include "server/crypto_utils.h"
#include "server/json_guard.h"

namespace umb {

bool RemoteConfigStore::IsKnownKey(const std::string& key) {
  return key == "ads_config" || key == "shop_config" || key == "review_show_start" || key == "review_show_inc" ||
         key == "report_hide_count";
}

void RemoteConfigStore::Set(const std::string& key, const std::string& value) {
  if (!IsKnownKey(key))
    throw ApiError(400, "unknown key (ads_config, shop_config, review_show_start, review_show_inc, report_hide_count)");
  if (key == "ads_config" || key == "shop_config") {
    // Parsing runs only if the guard agrees. With exceptions off, bad JSON yields a discarded
    // value, the same one the other branch builds, so one test below covers both.
    auto j = JsonGuard::Check(value, JsonGuard::kBodyDepth) ? nlohmann::json::parse(value, nullptr, false)
                                                             : nlohmann::json(nlohmann::json::value_t::discarded);
    if (j.is_discarded() || !j.is_object()) throw ApiError(400, key + " must be a JSON object");
  } else {
    // Counts the characters stoll consumed: "12x" gives 2 against a size of 3 and is refused.
    std::size_t used = 0;
    long long n = 0;
    try {
      n = std::stoll(value, &used);
    } catch (...) {
      used = 0;
    }
    // The review increment must be positive or the prompt's level search never ends; a level hidden at zero
    // reports would be hidden by its first.
    bool positive = key == "review_show_inc" || key == "report_hide_count";
    if (used != value.size() || n < (positive ? 1 : 0) || n > 100000)
      throw ApiError(400, key + " must be a whole number" + (positive ? " of at least 1" : ""));
  }
  _db.Transaction([&](SqlSession& s) {
    s.Exec("INSERT INTO remote_config (key, value, updated) VALUES (?, ?, ?)"
           " ON CONFLICT (key) DO UPDATE SET value = excluded.value, updated = excluded.updated",
           {key, value, NowMillis()});
  });
}

void RemoteConfigStore::Unset(const std::string& key) {
  // The key is not checked; one without a row simply deletes nothing.
  _db.Transaction([&](SqlSession& s) { s.Exec("DELETE FROM remote_config WHERE key = ?", {key}); });
}

std::map<std::string, std::string> RemoteConfigStore::All() {
  std::map<std::string, std::string> out;
  _db.Transaction([&](SqlSession& s) {
    for (const auto& row : s.Exec("SELECT key, value FROM remote_config").rows) out[ColumnText(row, 0)] = ColumnText(row, 1);
  });
  return out;
}

}  // namespace umb
