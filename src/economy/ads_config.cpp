/*
 * Reads the advertising settings from JSON, checking the type of each value before use, so a wrong
 * field falls back to its empty value and does not cost the others.
 */
#include "economy/ads_config.h"

#include <nlohmann/json.hpp>

namespace umb {

namespace {
using nlohmann::json;

// Reads a double first so that large values clamp before the cast, which would be undefined out of
// range: 3000000000 gives 2147483647, and 5.9 gives 5.
std::int32_t Int(const json& j, const char* key) {
  auto it = j.find(key);
  if (it == j.end() || !it->is_number()) return 0;
  double v = it->get<double>();
  if (v > 2147483647.0) return 2147483647;
  // Written as a difference because 2147483648 does not fit in an int.
  if (v < -2147483648.0) return -2147483647 - 1;
  return static_cast<std::int32_t>(v);
}

std::string Str(const json& j, const char* key) {
  auto it = j.find(key);
  return it != j.end() && it->is_string() ? it->get<std::string>() : std::string();
}

AdsConfig Network(const json& j, const char* key) {
  AdsConfig c;
  auto it = j.find(key);
  if (it == j.end() || !it->is_object()) return c;
  c.app_id = Str(*it, "app_id");
  c.reward_id = Str(*it, "reward_id");
  return c;
}
}  // namespace

AdsConfigParser AdsConfigParser::Parse(const std::string& text) {
  AdsConfigParser c;
  // With exceptions off, broken text yields a discarded value, which is not an object, so the next
  // check covers it too.
  json j = json::parse(text, nullptr, false);
  if (!j.is_object()) return c;
  auto e = j.find("enabled");
  c.enabled = e != j.end() && e->is_boolean() && e->get<bool>();
  c.min_time_show = Int(j, "min_time_show");
  c.network_a = Network(j, "network_a");
  c.network_b = Network(j, "network_b");
  c.network_c = Network(j, "network_c");
  c.priority = Str(j, "priority");
  c.preload_ad_time = Int(j, "preload_ad_time");
  return c;
}

std::string AdsConfigParser::DefaultJson() {
  // Ids of the game's own accounts on the rewarded-video networks.
  return R"({"enabled":true,"min_time_show":0,)"
         R"("network_a":{"app_id":"umbrafen-a-app","reward_id":"umbrafen-a-rewarded"},)"
         R"("network_b":{"app_id":"umbrafen-b-game","reward_id":"rewardedVideo"},)"
         R"("network_c":{"app_id":"umbrafen-c-app","reward_id":"umbrafen-c-placement"},)"
         R"("priority":"network_a,network_b,network_c","preload_ad_time":5})";
}

}  // namespace umb
