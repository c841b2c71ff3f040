#pragma once
#include <cmath>
#include <cstdint>

#include "level/level_document.h"

namespace umb {

/// Cell arithmetic of the level grid (cells of kCellSize measured from the grid origin) and the object tile id.
class TileUtils {
 public:
  /// x × 10000 + y; unique only for cells with both coordinates in 0..9999.
  static int TileToId(Vec2i tile) { return static_cast<int>(TileToId64(tile)); }
  static std::int64_t TileToId64(Vec2i tile) { return static_cast<std::int64_t>(tile.x) * 10000 + tile.y; }
  /// Division and remainder truncated toward zero (so negative columns do not come back).
  static Vec2i CoordFromTileId(int id) { return {id / 10000, id % 10000}; }

  static Vec2i WorldToCell(Vec2 world, Vec2 origin, Vec2 cell = {kCellSize, kCellSize}) {
    return {static_cast<int>(std::floor((world.x - origin.x + 0.00001f) / cell.x)),
            static_cast<int>(std::floor((world.y - origin.y + 0.00001f) / cell.y))};
  }
  static Vec2 CellLowerLeft(Vec2i tile, Vec2 origin, Vec2 cell = {kCellSize, kCellSize}) {
    return {origin.x + tile.x * cell.x, origin.y + tile.y * cell.y};
  }
  static Vec3 CellCentre(Vec2i tile, Vec2 origin, Vec2 cell = {kCellSize, kCellSize}) {
    return {origin.x + (tile.x + 0.5f) * cell.x, origin.y + (tile.y + 0.5f) * cell.y, 0};
  }
  /// `CommonUtils.Round(v, 1)`: cut to one decimal place toward minus infinity, in float as the game does.
  static float CutToTenth(float v) { return std::floor(v * 10.0f) / 10.0f; }
};

}  // namespace umb
