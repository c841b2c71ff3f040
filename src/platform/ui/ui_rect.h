#pragma once
#include "platform/engine/math_types.h"

namespace umb {

/// An axis-aligned rectangle in interface units, y up: (x, y) is the lower-left corner.
struct UiRect {
  float x = 0, y = 0, w = 0, h = 0;
  constexpr float xMin() const { return x; }
  constexpr float yMin() const { return y; }
  constexpr float xMax() const { return x + w; }
  constexpr float yMax() const { return y + h; }
  constexpr Vec2 min() const { return {x, y}; }
  constexpr Vec2 size() const { return {w, h}; }
  constexpr Vec2 center() const { return {x + w * 0.5f, y + h * 0.5f}; }
  constexpr bool Contains(Vec2 p) const { return p.x >= x && p.x <= x + w && p.y >= y && p.y <= y + h; }
  constexpr bool operator==(const UiRect&) const = default;
  /// The overlap of two rectangles (empty, with zero size, when they do not meet).
  UiRect Intersect(const UiRect& o) const {
    float x0 = x > o.x ? x : o.x, y0 = y > o.y ? y : o.y;
    float x1 = xMax() < o.xMax() ? xMax() : o.xMax(), y1 = yMax() < o.yMax() ? yMax() : o.yMax();
    if (x1 < x0) x1 = x0;
    if (y1 < y0) y1 = y0;
    return {x0, y0, x1 - x0, y1 - y0};
  }
};

}  // namespace umb
