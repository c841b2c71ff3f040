#pragma once
#include <optional>

#include "level/level_document.h"

namespace umb {

/// Inclusive cell rectangle; empty when min > max.
struct CellRect {
  int minX = 0, minY = 0, maxX = -1, maxY = -1;
  bool Empty() const { return minX > maxX || minY > maxY; }
  bool operator==(const CellRect&) const = default;
};

/// The level's extents in grid cells (`_minTileX` ... `_maxTileY`): set from the tilemap entry, then only grown.
struct LevelExtents {
  int minX = 0, maxX = 0, minY = 0, maxY = 0;

  void Set(int x0, int x1, int y0, int y1) {
    minX = x0;
    maxX = x1;
    minY = y0;
    maxY = y1;
  }
  void Include(Vec2i cell);
  void Include(const CellRect& r);
  /// Grows by a world box taken relative to the grid origin, rounding out by half a cell (object bounds).
  void IncludeWorldBox(const BoundsBox& box, Vec2 origin);
  /// Playable area: 2 cells of margin left and right, 5 below and above, measured from the world origin.
  BoundsBox LimitBounds() const;
};

}  // namespace umb
