/*
 * Turns a local date into a digit string, a time point into seconds since 2000 and a duration into
 * clock text, keeping no state between calls.
 */
#include "core/time_helper.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace umb {

std::string TimeHelper::getCurrentTimeString() { return getCurrentTimeString(LocalDateTime::Now()); }

std::string TimeHelper::getCurrentTimeString(const LocalDateTime& d) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%02d%02d%02d%02d%02d%02d", d.year, d.month, d.day, d.hour, d.minute, d.second);
  return buf;
}

double TimeHelper::getSeconds(std::chrono::system_clock::time_point date) {
  using namespace std::chrono;
  constexpr sys_days kEpoch2000 = year{2000} / January / 1;
  return duration<double>(date - time_point_cast<system_clock::duration>(sys_time<seconds>(kEpoch2000))).count();
}

std::string TimeHelper::formatTime(double totalSeconds) {
  // Each unit is taken off before the next is worked out, and fractions of a second are cut, not
  // rounded: 3725.9 gives 1 hour, rest 125.9, 2 minutes, 5 seconds, so "01:02:05".
  double hours = std::floor(totalSeconds / 3600);
  double rest = totalSeconds - hours * 3600;
  double minutes = std::floor(rest / 60);
  double seconds = std::trunc(rest - minutes * 60);
  char buf[64];
  std::string out;
  if (hours > 0) {
    std::snprintf(buf, sizeof buf, "%02.0f:", hours);
    out = buf;
  }
  std::snprintf(buf, sizeof buf, "%02.0f:%02.0f", std::max(minutes, 0.0), seconds);
  return out + buf;
}

}  // namespace umb
