#pragma once
#include <cstdint>
#include <string>

namespace umb {

/// One network's account settings.
struct AdsConfig {
  std::string app_id;
  std::string reward_id;
};

/// The advertising set-up from the remote configuration "ads_config"; a missing key leaves its field empty.
struct AdsConfigParser {
  bool enabled = false;
  std::int32_t min_time_show = 0;
  AdsConfig network_a;
  AdsConfig network_b;
  AdsConfig network_c;
  std::string priority;
  std::int32_t preload_ad_time = 0;

  /// Fields from JSON text; text that is not a JSON object gives the empty configuration.
  static AdsConfigParser Parse(const std::string& json);
  /// The built-in default text of "ads_config" (the account ids are settings of the game).
  static std::string DefaultJson();
};

}  // namespace umb
