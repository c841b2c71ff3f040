#pragma once
#include <vector>

#include "platform/engine/math_types.h"
#include "platform/render/render_types.h"

namespace umb {

/// Triangles for the renderer's outlined and filled shapes, in screen pixels.
class ShapeMesh {
 public:
  /// A line of `width` through the points with mitred joins (limited at sharp corners); `closed` joins the last
  /// point to the first. False when nothing is left to draw.
  static bool Polyline(const std::vector<Vec2>& points, Rgba color, float width, bool closed,
                       std::vector<Vertex2D>& v, std::vector<int>& idx);
  /// Points around a circle, more of them for larger circles.
  static std::vector<Vec2> CirclePoints(Vec2 center, float radius);
  /// A filled disc as a fan; false for a radius of nothing.
  static bool Disc(Vec2 center, float radius, Rgba color, std::vector<Vertex2D>& v, std::vector<int>& idx);
};

}  // namespace umb
