#pragma once
#include <string_view>

namespace umb {

/// One area of built-in levels; FromLevel..ToLevel inclusive. RequireLevel -1 means no early-opening condition.
struct AreaConfig {
  std::string_view Title;
  int Index = 0;
  int FromLevel = 0;
  int ToLevel = 0;
  int RequireLevel = -1;
  bool Locked = false;
};

}  // namespace umb
