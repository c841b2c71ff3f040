/*
 * Splits a system clock time into local calendar fields and milliseconds.
 */
#include "core/local_date_time.h"

#include <ctime>

namespace umb {

LocalDateTime LocalDateTime::Now() { return FromTimePoint(std::chrono::system_clock::now()); }

LocalDateTime LocalDateTime::FromTimePoint(std::chrono::system_clock::time_point tp) {
  using namespace std::chrono;
  std::time_t t = system_clock::to_time_t(tp);
  auto ms = duration_cast<milliseconds>(tp.time_since_epoch()).count() % 1000;
  // The remainder is negative before 1970: -250 becomes 750.
  if (ms < 0) ms += 1000;
  std::tm tm{};
  localtime_r(&t, &tm);
  // The C library counts years from 1900 and months from 0.
  return {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec, static_cast<int>(ms)};
}

}  // namespace umb
