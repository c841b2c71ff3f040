/*
 * Computes the sprites of level objects as white pixels whose alpha holds the shape, leaving the
 * colour to the renderer. Get builds one fixed-size picture per shape from Coverage, while HaloFor
 * draws a picture for each pair of pixel sizes. Both keep their results in static maps and return
 * references into them, which stay valid because std::map does not move its entries when others
 * are added. Nothing is removed from these maps, so each new size pair adds a texture.
 */
#include "play/motion/object_looks.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

#include "platform/engine/game_object.h"
#include "platform/render/sprite_renderer.h"

namespace umb {

namespace {
constexpr int kSize = 64;

// Coverage 0..1 of pixel (x, y) for the shape, y up, in -1..1 coordinates.
float Coverage(ObjectLooks::Shape shape, float x, float y) {
  using S = ObjectLooks::Shape;
  // Half the picture is 1 unit or 32 pixels, so d * 32 is the distance in pixels: 0.5 on the
  // outline, 1 from half a pixel inside and 0 from half a pixel outside, a blend one pixel wide.
  auto edge = [](float d) { return std::clamp(0.5f - d * kSize * 0.5f, 0.0f, 1.0f); };  // d < 0 inside
  switch (shape) {
    case S::Box: return edge(std::max(std::fabs(x), std::fabs(y)) - 0.94f);
    case S::Frame: {
      float m = std::max(std::fabs(x), std::fabs(y));
      // Full strength between 0.78 and 0.96, and a quarter of it over the whole area inside the
      // rim.
      return edge(m - 0.96f) * (1 - edge(m - 0.78f)) + 0.25f * edge(m - 0.78f);
    }
    case S::Spike: {
      // A triangle standing on the bottom edge.
      float half = (1 - (y + 1) * 0.5f) * 0.95f;
      // The half width is 0.95 at y = -1, 0.475 at y = 0 and 0 at y = 1; the product keeps only
      // what lies inside both the slopes and the top and bottom limits.
      return edge(std::fabs(x) - half) * edge(std::fabs(y) - 0.95f);
    }
    case S::Disc: return edge(std::sqrt(x * x + y * y) - 0.9f);
    case S::Glow: {
      float r = std::sqrt(x * x + y * y);
      return std::clamp(1 - r, 0.0f, 1.0f) * std::clamp(1 - r, 0.0f, 1.0f);
    }
    case S::Key: {
      float ring = std::fabs(std::sqrt((x + 0.45f) * (x + 0.45f) + y * y) - 0.35f) - 0.12f;
      float shaft = std::max(std::fabs(y) - 0.1f, std::fabs(x - 0.35f) - 0.55f);
      float tooth = std::max(std::fabs(y + 0.2f) - 0.15f, std::fabs(x - 0.7f) - 0.08f);
      // Each part is a distance that is negative inside, so the minimum joins them: a ring around
      // (-0.45, 0), the shaft to its right and a tooth below the shaft.
      return edge(std::min({ring, shaft, tooth}));
    }
    case S::Arrow: {
      // The head is 0.9 wide to each side at y = -0.1 and closes to a point at y = 0.8; the stem
      // reaches up to y = -0.05, so the two overlap without a gap.
      float head = std::max(std::fabs(x) - (0.9f - (y + 0.1f)), -(y + 0.1f));
      float stem = std::max(std::fabs(x) - 0.25f, std::fabs(y + 0.5f) - 0.45f);
      return edge(std::min(std::max(head, y - 0.9f), stem));
    }
    case S::Diamond: return edge(std::fabs(x) + std::fabs(y) - 0.92f);
    case S::Star: {
      // Straight-sided spikes: the radius rises linearly from each valley to the next tip.
      constexpr float kSector = 3.14159265f / 3;
      float r = std::sqrt(x * x + y * y), a = std::atan2(y, x) + 3.14159265f / 2;
      // Adding two full turns keeps fmod's argument positive, as atan2 can be negative. Within
      // each 60 degree sector t runs from 0 to 1, so the radius is 0.38 at the valleys and 0.95 at
      // the tip in the middle.
      float t = std::fmod(a + 4 * 3.14159265f, kSector) / kSector;
      float tip = 1 - std::fabs(2 * t - 1);
      return edge(r - (0.38f + 0.57f * tip));
    }
    case S::Halo: {
      // Bright just outside the platform's edge (at 0.8 of the half size), fading to nothing at the border.
      float m = std::max(std::fabs(x), std::fabs(y));
      float t = std::clamp((1 - m) / 0.25f, 0.0f, 1.0f);
      // Empty up to 0.75, then alpha 1 falling with the square: 0.25 at m = 0.875 and 0 at the
      // border.
      return m < 0.75f ? 0.0f : t * t;
    }
  }
  return 0;
}

Sprite Build(ObjectLooks::Shape shape) {
  std::vector<std::uint8_t> rgba(kSize * kSize * 4, 255);
  for (int py = 0; py < kSize; ++py)
    for (int px = 0; px < kSize; ++px) {
      float x = (px + 0.5f) / kSize * 2 - 1;
      // Pixel rows count downwards while the shapes have y up, so row 0 maps to y = 0.984. The
      // half pixel samples at pixel centres.
      float y = 1 - (py + 0.5f) / kSize * 2;
      float a = std::clamp(Coverage(shape, x, y), 0.0f, 1.0f);
      rgba[(py * kSize + px) * 4 + 3] = static_cast<std::uint8_t>(std::lround(a * 255));
    }
  Sprite s;
  s.texture = TextureHandle::Create(kSize, kSize, std::move(rgba));
  s.pixelsPerUnit = kSize / 0.64f;
  return s;
}
}  // namespace

const Sprite& ObjectLooks::Get(Shape shape) {
  static std::map<Shape, Sprite> cache;
  auto it = cache.find(shape);
  if (it == cache.end()) it = cache.emplace(shape, Build(shape)).first;
  return it->second;
}

const Sprite& ObjectLooks::HaloFor(Vec2 inner, Vec2 size) {
  constexpr float kPixelsPerUnit = 100;
  static std::map<std::pair<int, int>, std::map<std::pair<int, int>, Sprite>> cache;
  // Sizes are rounded to whole pixels for the cache key, so sizes that round alike share one
  // picture; at least 1 pixel keeps the texture from being empty.
  auto px = [](Vec2 v) { return std::pair<int, int>{std::max(1, int(std::lround(v.x * kPixelsPerUnit))),
                                                    std::max(1, int(std::lround(v.y * kPixelsPerUnit)))}; };
  auto [iw, ih] = px(inner);
  auto [w, h] = px(size);
  Sprite& s = cache[{iw, ih}][{w, h}];
  // The lookup inserts an empty sprite for a new pair of sizes; a valid one was drawn by an
  // earlier call.
  if (s.valid()) return s;
  // The narrower gap sets the fade width on all sides: 400 x 100 inside 425 x 125 gives 12.5
  // pixels. The lower limit of 1 keeps the divisions below defined even when `size` is no larger
  // than `inner`.
  const float margin = std::max(1.0f, std::min(w - iw, h - ih) * 0.5f);
  std::vector<std::uint8_t> rgba(static_cast<std::size_t>(w) * h * 4, 255);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      // Distance in pixels outside the inner box (negative inside).
      float dx = std::fabs(x + 0.5f - w * 0.5f) - iw * 0.5f, dy = std::fabs(y + 0.5f - h * 0.5f) - ih * 0.5f;
      // Only the positive parts count, so beside an edge this is the straight distance and off a
      // corner the diagonal one, which rounds the glow there.
      float outside = std::sqrt(std::max(dx, 0.0f) * std::max(dx, 0.0f) + std::max(dy, 0.0f) * std::max(dy, 0.0f));
      float d = outside > 0 ? outside : std::max(dx, dy);
      // With a margin of 10, alpha is 0.25 at 5 pixels outside, 0.4 at 3 pixels inside and 0 from
      // 6 pixels inside, which leaves the middle clear.
      float a = d >= 0 ? std::pow(std::clamp(1 - d / margin, 0.0f, 1.0f), 2.0f)  // fading out beyond the edge
                       : std::clamp(1 + d / (margin * 0.6f), 0.0f, 1.0f) * 0.8f;  // a rim just inside it
      rgba[(static_cast<std::size_t>(y) * w + x) * 4 + 3] = static_cast<std::uint8_t>(std::lround(a * 255));
    }
  s.texture = TextureHandle::Create(w, h, std::move(rgba));
  s.pixelsPerUnit = kPixelsPerUnit;
  return s;
}

SpriteRenderer* ObjectLooks::AddSprite(GameObject* object, Shape shape, Rgba color, Vec2 size, bool additive) {
  auto* r = object->AddComponent<SpriteRenderer>();
  r->setSprite(Get(shape));
  r->setColor(color);
  r->setSize(size);
  r->setAdditive(additive);
  // Additive sprites are taken out of the lighting; for the others the renderer's own setting
  // stays.
  if (additive) r->setLit(false);
  return r;
}

}  // namespace umb
