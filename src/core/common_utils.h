#pragma once
#include <functional>
#include <nlohmann/json.hpp>
#include <string>

#include "core/local_date_time.h"
#include "core/value_types.h"

namespace umb {

class Component;

/// Small helpers shared across the game.
class CommonUtils {
 public:
  /// The first two numbers of a JSON array; (0, 0) when it is missing, not an array or shorter than two.
  static Vec2 GetVector2(const nlohmann::json& array);
  /// The same into tile coordinates, each number truncated toward zero.
  static Vec2i GetVector2Int(const nlohmann::json& array);
  /// floor(val × 10^afterComma) / 10^afterComma: cuts toward minus infinity.
  static float Round(float val, int afterComma);
  /// Runs `func` once after the current frame has been drawn, unless `actor` is gone by then.
  static void RunFunctionAtEndOfFrame(Component* actor, std::function<void()> func);
  /// A new random identifier: 32 lowercase hexadecimal digits.
  static std::string GetRandomName();
  /// "year-month-day hour:minute:second:millisecond" of the local clock, no zero filling.
  static std::string GetTodayTimeString();
  static std::string GetTodayTimeString(const LocalDateTime& now);
  /// `format` with YYYY, YY, MM, DD, hh, mm, ss replaced by the date's fields, in that order.
  static std::string GetTimeString(const LocalDateTime& date, std::string format);
  /// "h:mm:ss" of a number of seconds.
  static std::string GetTimeStringFromSeconds(double seconds);
};

}  // namespace umb
