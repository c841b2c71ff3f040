#pragma once

namespace umb {

/// How a waypoint mover goes on past its last (or before its first) point.
enum class MoveLoopType { None = 0, Circle = 1, Reverse = 2 };

}  // namespace umb
