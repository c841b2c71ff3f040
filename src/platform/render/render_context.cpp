/*
 * Turns a world rectangle into four screen corners through the camera, then draws those corners
 * the simplest way that fits: as one turned rectangle when they are square to each other, as a
 * textured quad when they are sheared.
 */
#include "platform/render/render_context.h"

#include <cmath>

namespace umb {

void RenderContext::DrawMappedQuad(const TextureHandle& texture, ScreenRect src, const Vec2 c[4], Rgba color,
                                   BlendMode blend) {
  Vec2 e1 = c[1] - c[0], e2 = c[3] - c[0];
  float w = e1.Length(), h = e2.Length();
  if (w < 1e-4f || h < 1e-4f) return;
  float dot = (e1.x * e2.x + e1.y * e2.y) / (w * h);
  // The dot product is the cosine of the corner angle, so 1e-3 accepts about 0.06 degrees off
  // square.
  if (std::fabs(dot) > 1e-3f) {
    _target.DrawTextureQuad(texture, src, c, color, blend);
    return;
  }
  Vec2 center = (c[0] + c[2]) * 0.5f;
  float cross = e1.x * e2.y - e1.y * e2.x;  // positive when not mirrored (screen y points down)
  float rotation = std::atan2(-e1.y, e1.x) * kRad2Deg;
  // Snap tiny turns so that unrotated sprites take the plain copy.
  if (std::fabs(rotation) < 1e-3f) rotation = 0;
  ScreenRect dst{center.x - w * 0.5f, center.y - h * 0.5f, w, h};
  // A left-right mirrored quad has its top edge pointing left, so it comes out as a half turn plus
  // this vertical flip.
  _target.DrawTexture(texture, src, dst, color, rotation, {-1, -1}, false, cross < 0, blend);
}

void RenderContext::DrawWorldRect(const TextureHandle& texture, ScreenRect src, Vec2 center, Vec2 size,
                                  float rotation, Rgba color, BlendMode blend) {
  float a = rotation * kDeg2Rad, cs = std::cos(a), sn = std::sin(a);
  Vec2 hx{cs * size.x * 0.5f, sn * size.x * 0.5f}, hy{-sn * size.y * 0.5f, cs * size.y * 0.5f};
  Vec2 corners[4] = {ToScreen(center - hx + hy), ToScreen(center + hx + hy), ToScreen(center + hx - hy),
                     ToScreen(center - hx - hy)};
  DrawMappedQuad(texture, src, corners, color, blend);
}

}  // namespace umb
