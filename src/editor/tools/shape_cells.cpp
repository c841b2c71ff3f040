/*
 * Builds lists of grid cells for lines, rectangles and flood fills, keeping no state between
 * calls. Line walks an integer error term from end to end, Rect orders its corners through Span
 * and scans row by row, and Flood searches breadth-first. An empty Flood result means the seed was
 * outside or did not match, while nullopt means the cap was passed.
 */
#include "editor/tools/shape_cells.h"

#include <algorithm>
#include <cstdlib>
#include <deque>
#include <unordered_set>

namespace umb {

std::vector<Vec2i> ShapeCells::Line(Vec2i a, Vec2i b) {
  std::vector<Vec2i> out;
  int dx = std::abs(b.x - a.x), dy = -std::abs(b.y - a.y);
  int sx = a.x < b.x ? 1 : -1, sy = a.y < b.y ? 1 : -1;
  int err = dx + dy;
  out.reserve(static_cast<std::size_t>(std::max(dx, -dy)) + 1);
  for (Vec2i c = a;;) {
    out.push_back(c);
    if (c.x == b.x && c.y == b.y) break;
    // Both tests need the value from before err changes. From (0,0) to (2,1), err starts at 1:
    // e2=2 steps both axes to (1,1), then e2=4 steps x alone to (2,1).
    int e2 = 2 * err;
    if (e2 >= dy) {
      err += dy;
      c.x += sx;
    }
    if (e2 <= dx) {
      err += dx;
      c.y += sy;
    }
  }
  return out;
}

CellRect ShapeCells::Span(Vec2i a, Vec2i b) {
  return {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
}

std::vector<Vec2i> ShapeCells::Rect(Vec2i a, Vec2i b, bool filled) {
  CellRect r = Span(a, b);
  std::vector<Vec2i> out;
  for (int y = r.minY; y <= r.maxY; ++y)
    for (int x = r.minX; x <= r.maxX; ++x)
      if (filled || y == r.minY || y == r.maxY || x == r.minX || x == r.maxX) out.push_back({x, y});
  return out;
}

std::optional<std::vector<Vec2i>> ShapeCells::Flood(Vec2i seed, const CellRect& limits, std::size_t cap,
                                                    const std::function<bool(Vec2i)>& matches) {
  auto inside = [&](Vec2i c) { return c.x >= limits.minX && c.x <= limits.maxX && c.y >= limits.minY && c.y <= limits.maxY; };
  std::vector<Vec2i> out;
  if (!inside(seed) || !matches(seed)) return out;
  auto key = [](Vec2i c) { return (static_cast<std::int64_t>(c.x) << 32) ^ static_cast<std::uint32_t>(c.y); };
  std::unordered_set<std::int64_t> seen;
  seen.reserve(std::min<std::size_t>(cap, 1u << 16) * 2);
  std::deque<Vec2i> queue{seed};
  seen.insert(key(seed));
  const Vec2i steps[4] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
  while (!queue.empty()) {
    Vec2i c = queue.front();
    queue.pop_front();
    out.push_back(c);
    // Tested after the push, so a region of exactly cap cells still succeeds.
    if (out.size() > cap) return std::nullopt;
    for (Vec2i s : steps) {
      Vec2i n{c.x + s.x, c.y + s.y};
      if (!inside(n) || seen.count(key(n)) || !matches(n)) continue;
      // Marked when queued, not when popped, or a cell with two queued neighbours would be listed
      // twice.
      seen.insert(key(n));
      queue.push_back(n);
    }
  }
  return out;
}

}  // namespace umb
