#pragma once
#include "platform/engine/math_types.h"
#include "platform/render/sprite.h"
#include "platform/render/texture.h"

namespace umb {

class GameObject;

/// The look of each of the six areas, chosen by a level's background index (bg 0 UMBRAFEN .. 5 DOOR): its wall
/// tiles, the ambient light and background colour, the far layer that drifts behind the level, and the tint of
/// the eight decoration pictures. Every picture is painted in code the first time it is asked for.
class AreaLook {
 public:
  static constexpr int kAreas = 6;
  static constexpr int kDecorations = 8;

  /// The area of a built level: the index of its background picture ("Backgrounds/BgN"), 0 without one.
  static int Of(GameObject* level);

  /// The tile of wall kind `kind` (0 solid, 1 second look, 2 decorative) in `area`: 64 pixels, one cell.
  static const TextureHandle& Wall(int area, int kind);
  /// One flat colour for a wall cell drawn too small for its picture to read (thumbnails of large levels).
  static Rgba SmallWallColor(int area, int kind);
  static Rgba BackgroundColor(int area);
  /// The faint light everywhere that keeps the walls' shapes readable in the dark, in the area's hue.
  static Rgba AmbientColor(int area);
  /// Decoration picture `index` (0 crystal, 1 crescent, 2 spiral, 3 gear, 4 lantern, 5 column, 6 chain,
  /// 7 rune circle), white, tinted when drawn.
  static const Sprite& Decoration(int index);
  static Rgba DecorationTint(int area);

  /// Adds to `level` the area's far layer: faint shapes over `bounds` that follow the camera at a fraction of
  /// its speed, so the level seems to stand in front of a distant scene. Placed from `seed`; no colliders, so
  /// the play is the same with or without it.
  static void AddFarLayer(GameObject* level, int area, const BoundsBox& bounds, unsigned seed);
};

}  // namespace umb
