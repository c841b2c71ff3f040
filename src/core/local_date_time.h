#pragma once
#include <chrono>

namespace umb {

/// A date and time on the device's local clock, broken into its fields.
struct LocalDateTime {
  int year = 2000, month = 1, day = 1, hour = 0, minute = 0, second = 0, millisecond = 0;

  static LocalDateTime Now();
  static LocalDateTime FromTimePoint(std::chrono::system_clock::time_point tp);
};

}  // namespace umb
