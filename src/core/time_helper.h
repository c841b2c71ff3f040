#pragma once
#include <chrono>
#include <string>

#include "core/local_date_time.h"

namespace umb {

/// Time strings and clocks shared by the timers, cloud save and ad timing.
class TimeHelper {
 public:
  /// "yyyyMMddhhmmss" of the local clock (each field at least two digits, no separators).
  static std::string getCurrentTimeString();
  static std::string getCurrentTimeString(const LocalDateTime& now);
  /// Seconds from 2000-01-01 00:00:00 UTC to `date`.
  static double getSeconds(std::chrono::system_clock::time_point date);
  /// "MM:SS", with "HH:" in front when there are whole hours.
  static std::string formatTime(double totalSeconds);
};

}  // namespace umb
