#pragma once
#include <string>

#include "platform/engine/math_types.h"

namespace umb {

class Renderer2D;
class Tilemap;
struct Affine2D;

/// An orthographic view of the world onto the screen (y up in the world, down on the screen).
struct WorldView {
  Vec2 center;
  float unitsHigh = 10;
  Vec2i screen{1280, 720};
  float PixelsPerUnit() const { return screen.y / unitsHigh; }
  Vec2 ToScreen(Vec2 world) const {
    float k = PixelsPerUnit();
    return {screen.x / 2.0f + (world.x - center.x) * k, screen.y / 2.0f - (world.y - center.y) * k};
  }
};

/// Draws level items in code: every enabled LevelItemLook by sorting order, and wall tilemaps with their flips
/// and quarter turns. The render side calls it from its draw pass; headless tests call it to take screenshots.
class LevelPreviewPainter {
 public:
  static void DrawScene(Renderer2D& r, const WorldView& view);
  static void DrawTilemap(Renderer2D& r, const Tilemap& map, const WorldView& view);
  /// One look: `sprite` names the shape, drawn in the unit square scaled to `size` and placed by `world`.
  static void DrawShape(Renderer2D& r, const std::string& sprite, const Affine2D& world, Vec2 size, Rgba color,
                        const WorldView& view);
};

}  // namespace umb
