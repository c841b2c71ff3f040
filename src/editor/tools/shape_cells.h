#pragma once
#include <cstddef>
#include <functional>
#include <optional>
#include <vector>

#include "level/level_extents.h"
#include "platform/engine/math_types.h"

namespace umb {

/// The cells of the draw tool's shapes, each cell once, in drawing order.
struct ShapeCells {
  /// Bresenham's line from `a` to `b`, both ends included.
  static std::vector<Vec2i> Line(Vec2i a, Vec2i b);
  /// The rectangle with corners `a` and `b`, filled or only its border.
  static std::vector<Vec2i> Rect(Vec2i a, Vec2i b, bool filled);
  /// The rectangle with corners `a` and `b`.
  static CellRect Span(Vec2i a, Vec2i b);
  /// The cells reached from `seed` through edge neighbours that `matches`, inside `limits`, in the order found;
  /// none when more than `cap` cells would be filled (a fill of open space must not run away).
  static std::optional<std::vector<Vec2i>> Flood(Vec2i seed, const CellRect& limits, std::size_t cap,
                                                 const std::function<bool(Vec2i)>& matches);
};

}  // namespace umb
