/*
 * Grows a level's cell rectangle from cells, rectangles and world boxes, and turns it into the
 * world box of the playable area.
 */
#include "level/level_extents.h"

#include <algorithm>
#include <cmath>

namespace umb {

void LevelExtents::Include(Vec2i c) {
  minX = std::min(minX, c.x);
  maxX = std::max(maxX, c.x);
  minY = std::min(minY, c.y);
  maxY = std::max(maxY, c.y);
}

void LevelExtents::Include(const CellRect& r) {
  if (r.Empty()) return;
  Include(Vec2i{r.minX, r.minY});
  Include(Vec2i{r.maxX, r.maxY});
}

void LevelExtents::IncludeWorldBox(const BoundsBox& box, Vec2 origin) {
  Vec3 lo = box.min(), hi = box.max();
  // Cuts toward zero: a box from 0.64 to 1.28 past the origin gives 0.5 and 2.5, so cells 0 and 2.
  auto cut = [](double v) { return static_cast<int>(std::trunc(v)); };
  minX = std::min(minX, cut((lo.x - origin.x) / kCellSize - 0.5));
  maxX = std::max(maxX, cut((hi.x - origin.x) / kCellSize + 0.5));
  minY = std::min(minY, cut((lo.y - origin.y) / kCellSize - 0.5));
  maxY = std::max(maxY, cut((hi.y - origin.y) / kCellSize + 0.5));
}

BoundsBox LevelExtents::LimitBounds() const {
  const float c = kCellSize;
  float left = c * static_cast<float>(minX - 2);
  float width = std::max(0.0f, c * static_cast<float>(maxX + 2) - left);
  float bottom = c * static_cast<float>(minY - 5);
  float height = std::max(0.0f, c * static_cast<float>(maxY + 5) - bottom);
  // Built from centre and half sizes: cells 0 to 9 span -1.28 to 7.04, so centre 2.88 and half
  // width 4.16.
  return BoundsBox{{left + width / 2, bottom + height / 2, 0}, {width / 2, height / 2, 0}};
}

}  // namespace umb
