/*
 * Turns a list of points into a polyline on the render target: WorldPoints applies the object's
 * matrix to local points, then bounds boxes the result and Draw maps it to the screen.
 */
#include "platform/render/line_renderer.h"

#include <algorithm>

#include "platform/engine/transform.h"
#include "platform/render/render_context.h"

namespace umb {

std::vector<Vec2> LineRenderer::WorldPoints() const {
  std::vector<Vec2> out;
  out.reserve(points.size());
  Affine2D m = transform()->WorldMatrix();
  for (const Vec3& p : points) out.push_back(useWorldSpace ? p.xy() : m.Apply(p.xy()));
  return out;
}

BoundsBox LineRenderer::bounds() const {
  auto pts = WorldPoints();
  float z = transform()->position().z;
  // Also keeps pts[0] below from being read on an empty line.
  if (pts.empty()) return {{transform()->position().x, transform()->position().y, z}, {0, 0, 0}};
  Vec2 lo = pts[0], hi = pts[0];
  for (Vec2 p : pts) {
    lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
    hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
  }
  // Half the width on each side, taking the points as the middle of the line.
  float pad = width * 0.5f;
  return {{(lo.x + hi.x) * 0.5f, (lo.y + hi.y) * 0.5f, z}, {(hi.x - lo.x) * 0.5f + pad, (hi.y - lo.y) * 0.5f + pad, 0}};
}

void LineRenderer::Draw(RenderContext& ctx) {
  if (points.size() < 2 || color.a <= 0) return;
  std::vector<Vec2> screen;
  for (Vec2 p : WorldPoints()) screen.push_back(ctx.ToScreen(p));
  // Lines thinner than a pixel fade instead of vanishing.
  float px = width * ctx.pixelsPerUnit();
  Rgba c = color;
  if (px < 1) {
    c.a *= std::max(px, 0.0f);
    px = 1;
  }
  ctx.target().DrawPolyline(screen, c, px, loop, additive ? BlendMode::Additive : BlendMode::Normal);
}

}  // namespace umb
