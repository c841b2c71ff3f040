/*
 * Ties the names used by `--limit` to the rate fields and parses the values given for them. Rates
 * holds the one table of names and member pointers. Relaxed and Apply both go through it, so a new
 * limit needs a row there to be switched off or set by name.
 */
#include "server/limit_settings.h"

#include <cstdlib>

namespace umb {

LimitSettings LimitSettings::Relaxed() {
  LimitSettings s;
  // The same default value that "off" stands for in Apply.
  for (const auto& r : Rates()) s.*(r.field) = RateLimit{};
  s.passwordBackoffMaxSeconds = 0;
  return s;
}

const std::vector<LimitSettings::NamedRate>& LimitSettings::Rates() {
  // Built once, on the first call, so the returned reference stays valid.
  static const std::vector<NamedRate> kRates = {
      {"accounts_per_address", &LimitSettings::accountsPerAddress},
      {"anonymous_per_address", &LimitSettings::anonymousPerAddress},
      {"signin_per_address", &LimitSettings::signInPerAddress},
      {"votes_per_account", &LimitSettings::votesPerAccount},
      {"votes_per_address", &LimitSettings::votesPerAddress},
      {"uploads_per_account", &LimitSettings::uploadsPerAccount},
      {"uploads_per_address", &LimitSettings::uploadsPerAddress},
      {"analytics_anonymous_per_address", &LimitSettings::analyticsAnonymousPerAddress},
      {"analytics_per_account", &LimitSettings::analyticsPerAccount},
      {"pages_per_address", &LimitSettings::pagesPerAddress},
  };
  return kRates;
}

namespace {

bool PositiveNumber(const std::string& text, double* out) {
  if (text.empty()) return false;
  char* end = nullptr;
  double v = std::strtod(text.c_str(), &end);
  // The whole text must be a number, so "10x" fails. `!(v > 0)` also refuses NaN, which `v <= 0`
  // would let through, and the upper bound refuses infinity.
  if (*end != '\0' || !(v > 0) || v > 1e9) return false;
  *out = v;
  return true;
}

}  // namespace

bool LimitSettings::Apply(const std::string& assignment, std::string* error) {
  auto eq = assignment.find('=');
  // Without "=" the whole text is the name, and the empty value fails below.
  std::string name = assignment.substr(0, eq);
  for (const auto& r : Rates()) {
    if (name != r.name) continue;
    std::string value = eq == std::string::npos ? "" : assignment.substr(eq + 1);
    if (value == "off") {
      this->*(r.field) = RateLimit{};
      return true;
    }
    // Filled apart from the field, so a bad value leaves the old limit in place. Without a third
    // number the default burst stays.
    RateLimit limit;
    auto slash = value.find('/');
    auto slash2 = slash == std::string::npos ? std::string::npos : value.find('/', slash + 1);
    // "30/60/5" gives count 30, period 60 and burst 5. With "30/60" `slash2` is npos, and the
    // length computed from it still reaches past the end, so substr takes the rest.
    bool ok = slash != std::string::npos && PositiveNumber(value.substr(0, slash), &limit.count) &&
              PositiveNumber(value.substr(slash + 1, slash2 - slash - 1), &limit.periodSeconds) &&
              (slash2 == std::string::npos || PositiveNumber(value.substr(slash2 + 1), &limit.burst));
    if (!ok) {
      *error = "--limit " + name + " needs COUNT/SECONDS[/BURST] or off";
      return false;
    }
    this->*(r.field) = limit;
    return true;
  }
  *error = "unknown limit " + name;
  return false;
}

}  // namespace umb
