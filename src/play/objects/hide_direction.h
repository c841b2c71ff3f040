#pragma once

namespace umb {

/// Where a pressed gravity button slides to.
enum class HideDirection { Left = 0, Right = 1, Up = 2, Down = 3 };

}  // namespace umb
