#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace umb {

/// At most `count` events per `periodSeconds` and `burst` at once (a token bucket); a count of 0 is no limit.
struct RateLimit {
  double count = 0;
  double periodSeconds = 3600;
  double burst = 0;  // 0 = count
};

/// The quotas and rate limits of the server (docs/server.md lists them with their names and defaults).
/// Per-address and per-account rates are counted by each server process; byte quotas and password back-off
/// live in the store, so they hold across processes and restarts.
struct LimitSettings {
  RateLimit accountsPerAddress{10, 3600, 10};
  RateLimit anonymousPerAddress{30, 3600, 30};
  RateLimit signInPerAddress{30, 60, 30};
  /// Wrong passwords for one account name before the back-off starts; then 1 s, doubling per failure up to the
  /// longest wait (0 switches the back-off off). A right password ends it.
  int passwordFreeFailures = 5;
  int passwordBackoffMaxSeconds = 900;
  RateLimit votesPerAccount{120, 3600, 30};
  RateLimit votesPerAddress{600, 3600, 120};
  RateLimit uploadsPerAccount{60, 3600, 20};
  RateLimit uploadsPerAddress{200, 3600, 40};
  RateLimit analyticsAnonymousPerAddress{20, 3600, 10};
  RateLimit analyticsPerAccount{120, 3600, 20};
  /// Web pages by client address, answered from the cache or not.
  RateLimit pagesPerAddress{300, 60, 60};
  std::size_t analyticsAnonymousMaxBody = 16 * 1024;
  std::int64_t analyticsBytesPerAccountDay = 1024 * 1024;
  std::int64_t analyticsBytesPerAccountTotal = 16 * 1024 * 1024;
  std::int64_t analyticsAnonymousBytesPerDay = 64 * 1024 * 1024;

  /// No rates and no back-off; byte quotas stay. For a server that only its own machine reaches.
  static LimitSettings Relaxed();

  struct NamedRate {
    const char* name;
    RateLimit LimitSettings::*field;
  };
  /// The rate limits by the names that 429 answers and the --limit option use.
  static const std::vector<NamedRate>& Rates();
  /// Applies "NAME=COUNT/SECONDS[/BURST]" (or "NAME=off"); false with `error` set when it does not parse.
  bool Apply(const std::string& assignment, std::string* error);
};

}  // namespace umb
