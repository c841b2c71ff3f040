#include "platform/render/sprite_renderer.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/transform.h"
#include "platform/render/render_context.h"

namespace umb {

Vec2 SpriteRenderer::size() const { return _size.x >= 0 ? _size : _sprite.size(); }

void SpriteRenderer::LocalCorners(Vec2 out[4]) const {
  Vec2 s = size();
  float left = -_sprite.pivot.x * s.x, right = left + s.x;
  float bottom = -_sprite.pivot.y * s.y, top = bottom + s.y;
  // Flips mirror the picture about the pivot, like a negative scale would.
  if (_flipX) { left = -left; right = -right; }
  if (_flipY) { top = -top; bottom = -bottom; }
  out[0] = {left, top};
  out[1] = {right, top};
  out[2] = {right, bottom};
  out[3] = {left, bottom};
}

BoundsBox SpriteRenderer::bounds() const {
  Affine2D m = transform()->WorldMatrix();
  Vec2 c[4];
  LocalCorners(c);
  Vec2 lo{1e30f, 1e30f}, hi{-1e30f, -1e30f};
  for (auto& p : c) {
    Vec2 w = m.Apply(p);
    lo = {std::min(lo.x, w.x), std::min(lo.y, w.y)};
    hi = {std::max(hi.x, w.x), std::max(hi.y, w.y)};
  }
  float z = transform()->position().z;
  return {{(lo.x + hi.x) * 0.5f, (lo.y + hi.y) * 0.5f, z}, {(hi.x - lo.x) * 0.5f, (hi.y - lo.y) * 0.5f, 0}};
}

void SpriteRenderer::Draw(RenderContext& ctx) {
  if (!_sprite.valid() || _color.a <= 0) return;
  Affine2D m = transform()->WorldMatrix();
  Vec2 local[4];
  LocalCorners(local);
  BlendMode blend = _additive ? BlendMode::Additive : BlendMode::Normal;
  ScreenRect r = _sprite.pixelRect();
  Vec2 offset = material().GetTextureOffset("_MainTex");
  float ox = offset.x - std::floor(offset.x), oy = offset.y - std::floor(offset.y);
  if (ox == 0 && oy == 0) {
    Vec2 screen[4];
    for (int i = 0; i < 4; ++i) screen[i] = ctx.ToScreen(m.Apply(local[i]));
    ctx.DrawMappedQuad(_sprite.texture, r, screen, _color, blend);
    return;
  }
  // A wrapped offset splits the picture into up to four pieces, each drawn where it lands.
  // Texture rows run top to bottom while offsets count bottom to top, hence the split at oy for v.
  float us[3] = {0, 1 - ox, 1}, vs[3] = {0, oy, 1};
  for (int j = 0; j < 2; ++j)
    for (int i = 0; i < 2; ++i) {
      float u0 = us[i], u1 = us[i + 1], v0 = vs[j], v1 = vs[j + 1];
      if (u1 - u0 <= 1e-5f || v1 - v0 <= 1e-5f) continue;
      // Texture coordinates of this piece, shifted by the offset and wrapped into the picture.
      float tu0 = u0 + ox - (i == 1 ? 1 : 0), tv0 = v0 - oy + (j == 0 ? 1 : 0);
      if (tu0 >= 1) tu0 -= 1;
      if (tv0 >= 1) tv0 -= 1;
      ScreenRect src{r.x + tu0 * r.w, r.y + tv0 * r.h, (u1 - u0) * r.w, (v1 - v0) * r.h};
      auto at = [&](float u, float v) {
        Vec2 top = local[0] + (local[1] - local[0]) * u;
        Vec2 bottom = local[3] + (local[2] - local[3]) * u;
        return ctx.ToScreen(m.Apply(top + (bottom - top) * v));
      };
      Vec2 screen[4] = {at(u0, v0), at(u1, v0), at(u1, v1), at(u0, v1)};
      ctx.DrawMappedQuad(_sprite.texture, src, screen, _color, blend);
    }
}

}  // namespace umb
