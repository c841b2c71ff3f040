/*
 * Paints the interface's stock shapes into textures at run time. Each shape function builds its
 * sprite on the first call, turning a distance or a falloff into alpha, and later calls return the
 * same static object. The pixels stay white, so an image's own colour decides the tint.
 */
#include "platform/ui/ui_style.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

namespace umb {

namespace {
// Coverage-based painting: `dist` gives the signed distance in pixels (negative inside).
UiSprite Paint(int w, int h, const std::function<float(float, float)>& dist, float border, float ppu = 2) {
  std::vector<std::uint8_t> px(static_cast<size_t>(w * h * 4), 255);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      float d = dist(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f);
      // One pixel of soft edge: a distance of -0.5 or less is opaque, 0 gives half alpha (128 of
      // 255), 0.5 or more is clear.
      float a = std::clamp(0.5f - d, 0.0f, 1.0f);
      px[static_cast<size_t>((y * w + x) * 4 + 3)] = static_cast<std::uint8_t>(std::lround(a * 255));
    }
  UiSprite s;
  s.texture = TextureHandle::Create(w, h, std::move(px));
  s.border = {border, border, border, border};
  s.pixelsPerUnit = ppu;
  return s;
}

// Symmetry folds the four quadrants into one, measured from the corner circle's centre. Deep
// inside, both q values are negative and only the min term counts: at the middle of a 52 pixel box
// with r 24 it gives -2 - 24 = -26, the distance to the edge.
float RoundedBoxDist(float x, float y, float w, float h, float r) {
  float qx = std::fabs(x - w * 0.5f) - (w * 0.5f - r);
  float qy = std::fabs(y - h * 0.5f) - (h * 0.5f - r);
  float ox = std::max(qx, 0.0f), oy = std::max(qy, 0.0f);
  return std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.0f) - r;
}

float SegmentDist(float px, float py, float ax, float ay, float bx, float by) {
  float vx = bx - ax, vy = by - ay, wx = px - ax, wy = py - ay;
  // Clamping t keeps the nearest point on the segment, which rounds the ends. The endpoints must
  // differ, or this divides by zero.
  float t = std::clamp((wx * vx + wy * vy) / (vx * vx + vy * vy), 0.0f, 1.0f);
  float dx = wx - vx * t, dy = wy - vy * t;
  return std::sqrt(dx * dx + dy * dy);
}

constexpr int kR = static_cast<int>(UiStyle::kRadius * 2);  // texture pixels
}  // namespace

const UiSprite& UiStyle::RoundedFill() {
  // kR is 24, so the texture is 52 pixels square; a border of 25 holds the whole corner and leaves
  // 2 pixels to stretch.
  static UiSprite s = Paint(kR * 2 + 4, kR * 2 + 4, [](float x, float y) {
    return RoundedBoxDist(x, y, kR * 2 + 4, kR * 2 + 4, kR);
  }, kR + 1);
  return s;
}

const UiSprite& UiStyle::RoundedOutline() {
  static UiSprite s = Paint(kR * 2 + 4, kR * 2 + 4, [](float x, float y) {
    float d = RoundedBoxDist(x, y, kR * 2 + 4, kR * 2 + 4, kR);
    return std::fabs(d + 1.5f) - 1.5f;  // a ring 3 texture pixels wide just inside the edge
  }, kR + 1);
  return s;
}

const UiSprite& UiStyle::GlowOutline() {
  static UiSprite s = [] {
    // The border must leave a few texture pixels between the slices, or the edges have nothing to stretch.
    const int n = 84, radius = kR + 10;
    const float border = 38;
    std::vector<std::uint8_t> px(static_cast<size_t>(n * n * 4), 255);
    for (int y = 0; y < n; ++y)
      for (int x = 0; x < n; ++x) {
        float d = RoundedBoxDist(x + 0.5f, y + 0.5f, n, n, radius);
        float ring = std::fabs(d + 11);  // brightest 11 pixels inside the edge
        // Falls to about 0.61 three pixels off the ring's centre line and rounds to zero alpha at
        // the box edge, so the glow is not cut off.
        float a = std::exp(-ring * ring / 18.0f);
        px[static_cast<size_t>((y * n + x) * 4 + 3)] = static_cast<std::uint8_t>(std::lround(a * 255));
      }
    UiSprite g;
    g.texture = TextureHandle::Create(n, n, std::move(px));
    g.border = {border, border, border, border};
    g.pixelsPerUnit = 2;
    return g;
  }();
  return s;
}

const UiSprite& UiStyle::Circle() {
  static UiSprite s = Paint(64, 64, [](float x, float y) {
    // Radius 31 of a possible 32 leaves room for the soft edge.
    return std::sqrt((x - 32) * (x - 32) + (y - 32) * (y - 32)) - 31;
  }, 0);
  return s;
}

const UiSprite& UiStyle::Check() {
  static UiSprite s = Paint(48, 48, [](float x, float y) {
    float d = std::min(SegmentDist(x, y, 9, 25, 20, 36), SegmentDist(x, y, 20, 36, 39, 13));
    return d - 3.5f;
  }, 0);
  return s;
}

const UiSprite& UiStyle::Chevron() {
  static UiSprite s = Paint(48, 48, [](float x, float y) {
    float d = std::min(SegmentDist(x, y, 11, 18, 24, 31), SegmentDist(x, y, 24, 31, 37, 18));
    return d - 3.0f;
  }, 0);
  return s;
}

void UiStyle::MakeRounded(Image* image, Rgba color) {
  image->sprite = RoundedFill();
  image->type = Image::Type::Sliced;
  image->color = color;
}

}  // namespace umb
