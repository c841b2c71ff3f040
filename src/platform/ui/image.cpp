#include "platform/ui/image.h"

#include <algorithm>
#include <cmath>
#include <typeinfo>
#include <vector>

#include "platform/render/renderer2d.h"

namespace umb {

Vec2 UiSprite::size() const {
  if (!texture.valid()) return {0, 0};
  float w = src.w > 0 ? src.w : static_cast<float>(texture.width());
  float h = src.h > 0 ? src.h : static_cast<float>(texture.height());
  float ppu = pixelsPerUnit > 0 ? pixelsPerUnit : 1;
  return {w / ppu, h / ppu};
}

Vec2 Image::PreferredSize(float) const {
  // A 9-slice is made to stretch: it asks for no size of its own.
  if (!sprite.valid() || type == Type::Sliced) return {-1, -1};
  return sprite.size();
}

namespace {
// Texture coordinates 0..1 of the sprite's region.
UiRect UvRect(const UiSprite& s) {
  if (!s.valid()) return {0, 0, 1, 1};
  float tw = static_cast<float>(s.texture.width()), th = static_cast<float>(s.texture.height());
  if (s.src.w <= 0 || s.src.h <= 0) return {0, 0, 1, 1};
  return {s.src.x / tw, s.src.y / th, s.src.w / tw, s.src.h / th};
}

// Whether texels [x0, x1) x [y0, y1) of the texture, and one texel around them that sampling may reach, are all
// fully transparent.
bool Clear(const TextureHandle& t, int x0, int y0, int x1, int y1) {
  const TextureData* d = t.data();
  if (!d) return false;
  x0 = std::max(0, x0 - 1), y0 = std::max(0, y0 - 1);
  x1 = std::min(d->width, x1 + 1), y1 = std::min(d->height, y1 + 1);
  if (x1 <= x0 || y1 <= y0) return false;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x)
      if (d->rgba[static_cast<std::size_t>((y * d->width + x) * 4 + 3)] != 0) return false;
  return true;
}

UiRect FitAspect(const UiRect& r, Vec2 natural) {
  if (natural.x <= 0 || natural.y <= 0 || r.w <= 0 || r.h <= 0) return r;
  float ar = natural.x / natural.y;
  if (r.w / r.h > ar) {
    float w = r.h * ar;
    return {r.x + (r.w - w) * 0.5f, r.y, w, r.h};
  }
  float h = r.w / ar;
  return {r.x, r.y + (r.h - h) * 0.5f, r.w, h};
}
}  // namespace

bool Image::DescribeLook(LookHash& h) const {
  h.Add(color);
  h.Add(tint);
  h.Add(sprite.texture.id());
  h.Add(sprite.src);
  h.Add(sprite.border);
  h.Add(sprite.pixelsPerUnit);
  h.Add(type);
  h.Add(fillMethod);
  h.Add(fillAmount);
  h.Add(fillClockwise);
  h.Add(fillFromStart);
  h.Add(preserveAspect);
  h.Add(flipX);
  h.Add(flipY);
  h.Add(blend);
  return typeid(*this) == typeid(Image);  // a kind of image may draw more than this says
}

void Image::Draw(const UiDrawContext& ctx) {
  Rgba col = EffectiveColor(ctx.alpha);
  if (col.a <= 0.001f || !ctx.renderer) return;
  UiRect r = ctx.rect;
  if (preserveAspect && sprite.valid()) r = FitAspect(r, sprite.size());
  if (r.w <= 0 || r.h <= 0) return;
  Renderer2D& R = *ctx.renderer;

  if (type == Type::Filled && fillAmount < 1) { DrawFilled(ctx, r, col); return; }
  if (type == Type::Sliced && sprite.valid()) { DrawSliced(ctx, sprite, r, col, blend); return; }
  Vec2 c[4];
  ctx.ScreenCorners(r, c);
  if (!sprite.valid()) {
    if (!ctx.rotated && blend == BlendMode::Normal) { R.FillRect(ctx.ScreenOf(r), col); return; }
    std::vector<Vertex2D> v{{c[0], col, {0, 0}}, {c[1], col, {1, 0}}, {c[2], col, {1, 1}}, {c[3], col, {0, 1}}};
    R.DrawGeometry(TextureHandle{}, v, {0, 1, 2, 0, 2, 3}, blend);
    return;
  }
  if (flipX) { std::swap(c[0], c[1]); std::swap(c[2], c[3]); }
  if (flipY) { std::swap(c[0], c[3]); std::swap(c[1], c[2]); }
  R.DrawTextureQuad(sprite.texture, sprite.src, c, col, blend);
}

void Image::DrawSliced(const UiDrawContext& ctx, const UiSprite& sprite, const UiRect& r, Rgba col,
                       BlendMode blend) {
  // One mesh of 4 x 4 vertices: the nine parts share their edges, so no seams open between them at any scale.
  UiRect uv = UvRect(sprite);
  float tw = static_cast<float>(sprite.texture.width()), th = static_cast<float>(sprite.texture.height());
  float ppu = sprite.pixelsPerUnit > 0 ? sprite.pixelsPerUnit : 1;
  const SliceBorder& b = sprite.border;
  // Borders in own units, shrunk together when the rectangle is smaller than both borders.
  float l = b.left / ppu, rr = b.right / ppu, t = b.top / ppu, bt = b.bottom / ppu;
  float sx = l + rr > r.w && l + rr > 0 ? r.w / (l + rr) : 1, sy = t + bt > r.h && t + bt > 0 ? r.h / (t + bt) : 1;
  l *= sx; rr *= sx; t *= sy; bt *= sy;
  const float xs[4] = {r.xMin(), r.xMin() + l, r.xMax() - rr, r.xMax()};
  const float ys[4] = {r.yMax(), r.yMax() - t, r.yMin() + bt, r.yMin()};  // top to bottom
  const float us[4] = {uv.x, uv.x + b.left / tw, uv.x + uv.w - b.right / tw, uv.x + uv.w};
  const float vs[4] = {uv.y, uv.y + b.top / th, uv.y + uv.h - b.bottom / th, uv.y + uv.h};
  std::vector<Vertex2D> v;
  v.reserve(16);
  // The software rasteriser leaves hairline gaps between triangles on fractional edges: unrotated meshes
  // sit on whole pixels.
  for (int j = 0; j < 4; ++j)
    for (int i = 0; i < 4; ++i) {
      Vec2 p = ctx.ToScreen({xs[i], ys[j]});
      if (!ctx.rotated) p = {std::round(p.x), std::round(p.y)};
      v.push_back({p, col, {us[i], vs[j]}});
    }
  if (!ctx.rotated && ctx.renderer->keepsStretched()) {
    // SDL's software renderer draws each upright quad of the mesh as a scaled copy; drawn part by part here,
    // the copies use the kept stretched pictures (the same pixels).
    for (int j = 0; j < 3; ++j)
      for (int i = 0; i < 3; ++i) {
        const Vertex2D& a = v[static_cast<std::size_t>(j * 4 + i)];
        const Vertex2D& b = v[static_cast<std::size_t>((j + 1) * 4 + i + 1)];
        if (b.position.x <= a.position.x || b.position.y <= a.position.y) continue;
        Vec2 c[4] = {a.position, {b.position.x, a.position.y}, b.position, {a.position.x, b.position.y}};
        ctx.renderer->DrawTextureQuadUv(sprite.texture, a.uv, b.uv, c, col, blend);
      }
    return;
  }
  std::vector<int> idx;
  idx.reserve(54);
  // The nine parts in texels.
  auto texel = [](float f) { return static_cast<int>(std::lround(f)); };
  const int px[4] = {texel(us[0] * tw), texel(us[1] * tw), texel(us[2] * tw), texel(us[3] * tw)};
  const int py[4] = {texel(vs[0] * th), texel(vs[1] * th), texel(vs[2] * th), texel(vs[3] * th)};
  for (int j = 0; j < 3; ++j)
    for (int i = 0; i < 3; ++i) {
      // A part that is clear in the picture (the hollow of an outline or a glow) would paint nothing.
      if (Clear(sprite.texture, px[i], py[j], px[i + 1], py[j + 1])) continue;
      int a = j * 4 + i;
      idx.insert(idx.end(), {a, a + 1, a + 5, a, a + 5, a + 4});
    }
  if (!idx.empty()) ctx.renderer->DrawGeometry(sprite.texture, v, idx, blend);
}

void Image::DrawFilled(const UiDrawContext& ctx, const UiRect& r, Rgba col) {
  float f = Clamp01(fillAmount);
  if (f <= 0) return;
  if (fillMethod == FillMethod::Radial360) { DrawRadial(ctx, r, col); return; }
  UiRect uv = UvRect(sprite);
  UiRect part = r;
  UiRect partUv = uv;  // uv y runs down the texture while local y runs up
  if (fillMethod == FillMethod::Horizontal) {
    part.w = r.w * f;
    partUv.w = uv.w * f;
    if (!fillFromStart) { part.x = r.xMax() - part.w; partUv.x = uv.x + uv.w - partUv.w; }
  } else {
    part.h = r.h * f;
    partUv.h = uv.h * f;
    if (fillFromStart) partUv.y = uv.y + uv.h - partUv.h;  // bottom of the texture
    else part.y = r.yMax() - part.h;
  }
  Vec2 c[4];
  ctx.ScreenCorners(part, c);
  std::vector<Vertex2D> v{{c[0], col, {partUv.x, partUv.y}},
                          {c[1], col, {partUv.x + partUv.w, partUv.y}},
                          {c[2], col, {partUv.x + partUv.w, partUv.y + partUv.h}},
                          {c[3], col, {partUv.x, partUv.y + partUv.h}}};
  ctx.renderer->DrawGeometry(sprite.texture, v, {0, 1, 2, 0, 2, 3}, blend);
}

void Image::DrawRadial(const UiDrawContext& ctx, const UiRect& r, Rgba col) {
  UiRect uv = UvRect(sprite);
  Vec2 center = r.center();
  auto toVertex = [&](Vec2 local) {
    float fx = (local.x - r.x) / r.w, fy = (local.y - r.y) / r.h;
    return Vertex2D{ctx.ToScreen(local), col, {uv.x + fx * uv.w, uv.y + (1 - fy) * uv.h}};
  };
  // Where a ray from the centre at `deg` (0 = up, growing clockwise) leaves the rectangle.
  auto edgePoint = [&](float deg) {
    float a = deg * kDeg2Rad;
    float dx = std::sin(a), dy = std::cos(a);
    float hx = r.w * 0.5f, hy = r.h * 0.5f;
    float tx = std::fabs(dx) > 1e-6f ? hx / std::fabs(dx) : 1e30f;
    float ty = std::fabs(dy) > 1e-6f ? hy / std::fabs(dy) : 1e30f;
    float t = std::min(tx, ty);
    return Vec2{center.x + dx * t, center.y + dy * t};
  };
  float sweep = Clamp01(fillAmount) * 360.0f;
  float dir = fillClockwise ? 1.0f : -1.0f;
  // Corner angles must be vertices, or the filled edge would cut across a corner.
  float cornerDeg = std::atan2(r.w, r.h) * kRad2Deg;
  std::vector<float> angles{0};
  for (float base : {cornerDeg, 180 - cornerDeg, 180 + cornerDeg, 360 - cornerDeg})
    if (base < sweep) angles.push_back(base);
  angles.push_back(sweep);
  std::vector<Vertex2D> v{toVertex(center)};
  std::vector<int> idx;
  for (float a : angles) v.push_back(toVertex(edgePoint(a * dir)));
  for (int i = 1; i + 1 < static_cast<int>(v.size()); ++i) idx.insert(idx.end(), {0, i, i + 1});
  ctx.renderer->DrawGeometry(sprite.texture, v, idx, blend);
}

}  // namespace umb
