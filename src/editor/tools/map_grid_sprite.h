#pragma once
#include "platform/render/renderer.h"

namespace umb {

/// The endless cell grid: a finite grid of lines that steps one whole cell at a time to stay with the camera.
class MapGridSprite : public Renderer {
 public:
  /// How far the camera may get from the grid's centre before it steps; at least half a cell on each axis.
  Vec2 _limitDistance{0.64f, 0.64f};
  Transform* _camTransform = nullptr;
  /// Cells drawn on each side of the centre.
  int halfCells = 40;
  Rgba color{0.55f, 0.7f, 1.0f, 0.12f};

  void LateUpdate() override;
  BoundsBox bounds() const override;
  void Draw(RenderContext& context) override;
};

}  // namespace umb
