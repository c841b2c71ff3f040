#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "level/level_document.h"
#include "level/level_extents.h"
#include "level/tile_item_data.h"
#include "level/tile_object_model.h"

namespace umb {

/// A mirror or quarter turn of a rectangle of `width` × `height` cells as a whole, in the rectangle's own
/// coordinates: cells counted from its lower-left cell, world points from that cell's lower-left corner.
struct RegionTurn {
  enum class Kind { None, FlipX, FlipY, Clockwise, CounterClockwise };
  Kind kind = Kind::None;
  int width = 0, height = 0;

  bool Swaps() const { return kind == Kind::Clockwise || kind == Kind::CounterClockwise; }
  int NewWidth() const { return Swaps() ? height : width; }
  int NewHeight() const { return Swaps() ? width : height; }
  Vec2i MapCell(Vec2i cell) const;
  /// Offsets (paths): the turn's linear part alone.
  Vec2 MapVector(Vec2 v) const;
  Vec2 MapPoint(Vec2 p) const;
  /// A world point of the rectangle whose lower-left corner was `from`, mapped into the one at `to`. Worked in
  /// double and rounded to 1e-5 and then as documents round positions, so turns and moves add no drift.
  Vec2 MapWorld(Vec2 p, Vec2 from, Vec2 to) const;
  /// A world position rounded as a document holds it.
  static float AsStored(double v);
  /// A wall's tile data word with the turn applied to its picture (tile id and brush kept).
  std::uint32_t MapWord(std::uint32_t word) const;
  /// An object's scale signs and rotation, as far as its item lets it mirror and turn.
  void MapOrientation(const TileItemData& item, Vec2& scale, int& rotation) const;
  void MapOrientation(const TileItemData& item, Vec2& scale, float& rotation) const;
};

/// A copied rectangle of the level: its walls, its objects with their paths and trigger areas, and its
/// decorations, all relative to the rectangle (cells from its lower-left cell, world positions from that cell's
/// lower-left corner). Objects keep the level's placement order, so keys and doors pair up again the same way.
struct EditorRegion {
  static constexpr int kMaxSide = 2048;
  static constexpr std::string_view kTextPrefix = "umbrafen-region";

  int width = 0, height = 0;
  std::vector<TileCell> cells;
  std::vector<ObjectEntry> objects;
  std::vector<DecorationEntry> decorations;

  bool IsEmpty() const { return cells.empty() && objects.empty() && decorations.empty(); }
  bool operator==(const EditorRegion&) const = default;

  /// The whole region mirrored or turned; items that may not mirror or turn keep their own orientation.
  EditorRegion Transformed(RegionTurn::Kind kind, const TileObjectModel& catalogue) const;

  /// The clipboard text: the prefix, version, size and a signed level text of the contents.
  std::string ToText() const;
  /// Reads a clipboard text; refuses (with a reason) anything not written by the game or out of bounds.
  static std::optional<EditorRegion> FromText(std::string_view text, std::string* error = nullptr);
};

}  // namespace umb
