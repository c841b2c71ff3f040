/*
 * Takes a snapshot of which cells are solid, then covers them with rectangles that don't overlap,
 * marking cells as used when a rectangle claims them.
 */
#include "level/solid_rect_merge.h"

namespace umb {

std::vector<CellRect> SolidRectMerge::Merge(const CellRect& area, const IsSolid& isSolid) {
  std::vector<CellRect> out;
  if (area.Empty()) return out;
  // Both bounds are inclusive, hence the + 1; widening first keeps the subtraction from
  // overflowing int.
  const long long w = static_cast<long long>(area.maxX) - area.minX + 1;
  const long long h = static_cast<long long>(area.maxY) - area.minY + 1;
  std::vector<char> solid(static_cast<std::size_t>(w * h));
  std::vector<char> used(static_cast<std::size_t>(w * h), 0);
  auto at = [&](int x, int y) { return static_cast<std::size_t>((y - area.minY) * w + (x - area.minX)); };
  for (int y = area.minY; y <= area.maxY; ++y)
    for (int x = area.minX; x <= area.maxX; ++x) solid[at(x, y)] = isSolid(x, y) ? 1 : 0;
  auto solidAt = [&](int x, int y) {
    return x >= area.minX && x <= area.maxX && y >= area.minY && y <= area.maxY && solid[at(x, y)];
  };

  for (int y = area.minY; y <= area.maxY; ++y) {
    for (int x = area.minX; x <= area.maxX; ++x) {
      if (used[at(x, y)] || !solid[at(x, y)]) continue;
      used[at(x, y)] = 1;
      int endX = x;
      while (endX < area.maxX && solid[at(endX + 1, y)] && !used[at(endX + 1, y)]) used[at(++endX, y)] = 1;
      int endY = y;
      while (endY < area.maxY) {
        int r = endY + 1;
        // A solid neighbour beyond either end stops the growth, even if already used. With x 0..1
        // solid in row 0 and 0..2 in row 1, the result is {0,0,1,0} and {0,1,2,1}.
        bool full = !solidAt(x - 1, r) && !solidAt(endX + 1, r);
        for (int cx = x; full && cx <= endX; ++cx) full = solid[at(cx, r)] && !used[at(cx, r)];
        if (!full) break;
        for (int cx = x; cx <= endX; ++cx) used[at(cx, r)] = 1;
        endY = r;
      }
      out.push_back({x, y, endX, endY});
    }
  }
  return out;
}

}  // namespace umb
