#pragma once
#include <vector>

#include "platform/render/renderer.h"

namespace umb {

/// A line through points, `width` world units wide, open or closed; points are in world space or in the
/// object's own space.
class LineRenderer : public Renderer {
 public:
  std::vector<Vec3> points;
  float width = 0.05f;
  Rgba color;
  bool loop = false;
  bool useWorldSpace = true;
  bool additive = false;

  void SetPositions(std::vector<Vec3> p) { points = std::move(p); }
  int positionCount() const { return static_cast<int>(points.size()); }
  /// The points in world space.
  std::vector<Vec2> WorldPoints() const;
  BoundsBox bounds() const override;
  void Draw(RenderContext& context) override;
};

}  // namespace umb
