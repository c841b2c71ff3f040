#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <unordered_map>

#include "platform/engine/component.h"
#include "platform/engine/event.h"
#include "platform/engine/math_types.h"

namespace umb {

/// A grid of 32-bit tile data words kept in 16 × 16 chunks, placed at its object's position.
/// Word layout: tile id in bits 0-15 (65535 none), brush id 16-27, bit 29 quarter turn, bit 30 horizontal flip,
/// bit 31 vertical flip; all bits set is an empty cell. Drawing belongs to the render side: it reads the cells
/// through ForEachTile and `CellMatrix`, and listens to `Redrawn` to know when to rebuild what it drew.
class Tilemap : public Component {
 public:
  static constexpr std::uint32_t kEmpty = 0xFFFFFFFFu;
  static constexpr int kChunk = 16;

  Vec2 cellSize() const { return _cellSize; }
  void setCellSize(Vec2 s) { _cellSize = s; }

  void SetTile(Vec2i cell, std::uint32_t word);
  std::uint32_t GetTile(Vec2i cell) const;
  bool HasTile(Vec2i cell) const { return GetTile(cell) != kEmpty; }
  void ClearAllTiles();
  /// Non-empty cells.
  int tileCount() const { return _count; }

  /// Cell bounds as last trimmed or grown: they grow with every tile set and shrink only in CompressBounds.
  /// Empty bounds have max < min.
  Vec2i boundsMin() const { return _min; }
  Vec2i boundsMax() const { return _max; }
  /// Shrinks the bounds to the filled cells (all empty: min 0, max -1).
  void CompressBounds();

  /// Visits filled cells (row by row from the lowest row, each from the left) with their words.
  void ForEachTile(const std::function<void(Vec2i, std::uint32_t)>& visit) const;
  /// The same for the cells from `min` to `max` (inclusive) only: what a view sees costs what it holds.
  void ForEachTileIn(Vec2i min, Vec2i max, const std::function<void(Vec2i, std::uint32_t)>& visit) const;

  Vec2 CellToLocal(Vec2i cell) const { return {cell.x * _cellSize.x, cell.y * _cellSize.y}; }
  Vec3 CellCenterWorld(Vec2i cell) const;
  /// How a word turns its tile about the cell centre: the quarter turn (clockwise) first, then the flips. Columns of a
  /// 2 × 2 matrix {a, b, c, d} so that local (x, y) maps to (a x + c y, b x + d y).
  static void CellMatrix(std::uint32_t word, float out[4]);

  /// Asks whoever draws the map to rebuild it; raised by RefreshAllTiles.
  void RefreshAllTiles();
  Event<>& Redrawn() { return _redrawn; }
  /// Raised for each changed cell (TilemapUpdater listens), or once for a set of changes.
  Event<Vec2i>& TileChanged() { return _tileChanged; }
  /// Changes of many cells as one: between these, TileChanged is raised once, at the end, for the last cell.
  void BeginChanges();
  void EndChanges();
  std::uint64_t revision() const { return _revision; }

 private:
  struct Chunk {
    std::uint32_t cells[kChunk * kChunk];
    int count = 0;
  };
  static std::int64_t ChunkKey(int cx, int cy) {
    return (static_cast<std::int64_t>(cx) << 32) ^ static_cast<std::uint32_t>(cy);
  }
  static int FloorDiv(int v) { return v >= 0 ? v / kChunk : -((-v + kChunk - 1) / kChunk); }

  Vec2 _cellSize{0.64f, 0.64f};
  std::unordered_map<std::int64_t, Chunk> _chunks;
  int _count = 0;
  Vec2i _min{0, 0};
  Vec2i _max{-1, -1};
  std::uint64_t _revision = 0;
  int _changeDepth = 0;
  std::optional<Vec2i> _pendingChange;
  Event<> _redrawn;
  Event<Vec2i> _tileChanged;
};

}  // namespace umb
