#pragma once

namespace umb {

class Canvas;
class Renderer2D;

/// Draws every active canvas over the world, lowest sort order first, each tree parents before children and
/// siblings in order, clipped by the masks above; then the keyboard selection frame. Lays out first.
class UiRenderer {
 public:
  static void DrawAll(Renderer2D& renderer);
  static void DrawCanvas(Renderer2D& renderer, Canvas* canvas);
};

}  // namespace umb
