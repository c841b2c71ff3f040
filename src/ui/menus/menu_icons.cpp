/*
 * Draws a set of white icons in code from distance functions over a unit square. Each lambda
 * combines the helpers below, where min joins shapes, max intersects them and max with a negated
 * shape cuts one out; Paint then samples it once per pixel to set alpha. Haze writes its own
 * pixels because it is a gradient without an outline. Sprites are function-local statics, painted
 * on first use and shared by later calls.
 */
#include "ui/menus/menu_icons.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <vector>

namespace umb {

namespace {
constexpr int kN = 96;
constexpr float kPi = 3.14159265f;

// Coverage from a signed distance (negative inside) in 0..1 icon coordinates, y down.
UiSprite Paint(const std::function<float(float, float)>& dist) {
  std::vector<std::uint8_t> px(static_cast<size_t>(kN * kN * 4), 255);
  for (int y = 0; y < kN; ++y)
    for (int x = 0; x < kN; ++x) {
      float u = (static_cast<float>(x) + 0.5f) / kN, v = (static_cast<float>(y) + 0.5f) / kN;
      // The distance times kN is in pixels, so the edge fades over one pixel: the outline itself
      // gives 0.5, stored as 128, and half a pixel further in or out gives 255 or 0.
      float a = std::clamp(0.5f - dist(u, v) * kN, 0.0f, 1.0f);
      px[static_cast<size_t>((y * kN + x) * 4 + 3)] = static_cast<std::uint8_t>(std::lround(a * 255));
    }
  UiSprite s;
  s.texture = TextureHandle::Create(kN, kN, std::move(px));
  s.pixelsPerUnit = 2;
  return s;
}

// Distance from p to the segment a-b: p is projected on the line and t is clamped to stay between
// the ends. The segment has no width until the caller subtracts one, which also rounds its ends.
// The end points must differ, or t becomes 0 / 0.
float Seg(float px, float py, float ax, float ay, float bx, float by) {
  float vx = bx - ax, vy = by - ay, wx = px - ax, wy = py - ay;
  float t = std::clamp((wx * vx + wy * vy) / (vx * vx + vy * vy), 0.0f, 1.0f);
  return std::hypot(wx - vx * t, wy - vy * t);
}
// hw and hh are half sizes that include the rounded corners: the box is shrunk by r and grown back
// by it, so r must not exceed the smaller of the two. In the sum, the hypot measures points
// outside and the min points inside.
float Box(float x, float y, float cx, float cy, float hw, float hh, float r = 0) {
  float qx = std::fabs(x - cx) - hw + r, qy = std::fabs(y - cy) - hh + r;
  return std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f)) + std::min(std::max(qx, qy), 0.0f) - r;
}
// w is half the stroke width: r 0.4 with w 0.04 covers radii 0.36 to 0.44.
float Ring(float x, float y, float cx, float cy, float r, float w) {
  return std::fabs(std::hypot(x - cx, y - cy) - r) - w;
}
// Angle in degrees, counter-clockwise from +x, of a point about (cx, cy) (y down in the texture).
float Angle(float x, float y, float cx, float cy) {
  float a = std::atan2(cy - y, x - cx) * 180 / kPi;
  return a < 0 ? a + 360 : a;
}
float Speaker(float x, float y) {
  float body = Box(x, y, 0.26f, 0.5f, 0.09f, 0.12f, 0.02f);
  // The cone: a trapezoid widening to the right.
  float t = std::clamp((x - 0.3f) / 0.22f, 0.0f, 1.0f);
  // Grows from 0.12 at x 0.3, the body's own half height, to 0.28 at x 0.52.
  float half = 0.12f + t * 0.16f;
  // The largest of the three bounds keeps only points that satisfy all of them. The slanted sides
  // are measured vertically, which overstates their distance and makes those edges slightly
  // sharper.
  float cone = std::max({std::fabs(y - 0.5f) - half, 0.3f - x, x - 0.52f});
  return std::min(body, cone);
}
}  // namespace

const UiSprite& MenuIcons::Lock() {
  static UiSprite s = Paint([](float x, float y) {
    float body = Box(x, y, 0.5f, 0.64f, 0.28f, 0.22f, 0.05f);
    float hole = Box(x, y, 0.5f, 0.66f, 0.035f, 0.08f, 0.03f);
    float shackle = Ring(x, y, 0.5f, 0.4f, 0.17f, 0.045f);
    // The legs continue the ring from its side points, 0.5 minus and plus 0.17, down into the
    // body, which starts at y 0.42.
    if (y > 0.4f) shackle = std::min(std::fabs(x - 0.33f), std::fabs(x - 0.67f)) - 0.045f;
    if (y > 0.46f) shackle = 1;
    return std::min(std::max(body, -hole), shackle);
  });
  return s;
}

const UiSprite& MenuIcons::SoundOn() {
  static UiSprite s = Paint([](float x, float y) {
    float d = Speaker(x, y);
    for (float r : {0.16f, 0.28f}) {
      float arc = Ring(x, y, 0.5f, 0.5f, r, 0.03f);
      float a = Angle(x, y, 0.5f, 0.5f);
      // The opening faces right, across the wrap at 0 degrees, so it takes two tests: 350 and 10
      // both pass. Setting 1 removes the arc elsewhere, as no pixel is covered at that distance.
      if (!(a < 50 || a > 310)) arc = 1;
      d = std::min(d, arc);
    }
    return d;
  });
  return s;
}

const UiSprite& MenuIcons::SoundOff() {
  static UiSprite s = Paint([](float x, float y) {
    float cross = std::min(Seg(x, y, 0.62f, 0.38f, 0.86f, 0.62f), Seg(x, y, 0.62f, 0.62f, 0.86f, 0.38f)) - 0.04f;
    return std::min(Speaker(x, y), cross);
  });
  return s;
}

const UiSprite& MenuIcons::Star() {
  static UiSprite s = Paint([](float x, float y) {
    // Inside test of a five-point star by its ten edges; distance to the outline for the edge softness.
    float best = 1;
    bool inside = false;
    float px[10], py[10];
    for (int i = 0; i < 10; ++i) {
      // Even corners are the points and odd ones the notches, 36 degrees apart from straight up.
      // The centre sits at 0.53 because the star reaches 0.42 up but only about 0.34 down,
      // spanning y 0.11 to 0.87.
      float r = i % 2 == 0 ? 0.42f : 0.18f;
      float a = (90 + i * 36) * kPi / 180;
      px[i] = 0.5f + r * std::cos(a);
      py[i] = 0.53f - r * std::sin(a);
    }
    // j trails i by one and starts at the last corner, so the edge closing the outline is
    // included.
    for (int i = 0, j = 9; i < 10; j = i++) {
      // Each edge crossed by a ray to the right flips the flag, so an odd count means inside.
      // Comparing both ends with the same strict test counts a shared corner properly and skips
      // horizontal edges, which would divide by zero.
      if ((py[i] > y) != (py[j] > y) && x < (px[j] - px[i]) * (y - py[i]) / (py[j] - py[i]) + px[i]) inside = !inside;
      best = std::min(best, Seg(x, y, px[i], py[i], px[j], py[j]));
    }
    return inside ? -best : best;
  });
  return s;
}

const UiSprite& MenuIcons::Chart() {
  static UiSprite s = Paint([](float x, float y) {
    // Centre plus half height is 0.82 for all three bars, which puts them on one baseline; change
    // both values together.
    float a = Box(x, y, 0.26f, 0.66f, 0.07f, 0.16f, 0.02f);
    float b = Box(x, y, 0.5f, 0.54f, 0.07f, 0.28f, 0.02f);
    float c = Box(x, y, 0.74f, 0.44f, 0.07f, 0.38f, 0.02f);
    return std::min({a, b, c});
  });
  return s;
}

const UiSprite& MenuIcons::Info() {
  static UiSprite s = Paint([](float x, float y) {
    float ring = Ring(x, y, 0.5f, 0.5f, 0.4f, 0.04f);
    float dot = std::hypot(x - 0.5f, y - 0.3f) - 0.055f;
    float bar = Box(x, y, 0.5f, 0.6f, 0.045f, 0.16f, 0.02f);
    return std::min({ring, dot, bar});
  });
  return s;
}

const UiSprite& MenuIcons::Pencil() {
  static UiSprite s = Paint([](float x, float y) {
    float shaft = Seg(x, y, 0.72f, 0.2f, 0.34f, 0.58f) - 0.09f;
    float tip = Seg(x, y, 0.3f, 0.62f, 0.22f, 0.78f) - 0.05f;
    float line = Box(x, y, 0.58f, 0.84f, 0.24f, 0.025f);
    return std::min({shaft, tip, line});
  });
  return s;
}

const UiSprite& MenuIcons::Power() {
  static UiSprite s = Paint([](float x, float y) {
    float ring = Ring(x, y, 0.5f, 0.54f, 0.3f, 0.045f);
    float a = Angle(x, y, 0.5f, 0.54f);
    // Straight up is 90 degrees, so this opens a 60 degree gap at the top for the bar.
    if (a > 60 && a < 120) ring = 1;
    float bar = Seg(x, y, 0.5f, 0.14f, 0.5f, 0.5f) - 0.045f;
    return std::min(ring, bar);
  });
  return s;
}

const UiSprite& MenuIcons::Trophy() {
  static UiSprite s = Paint([](float x, float y) {
    float cup = std::max(Ring(x, y, 0.5f, 0.3f, 0.26f, 0.26f), y - 0.52f);
    cup = std::max(cup, 0.18f - y);
    float handles = std::min(Ring(x, y, 0.22f, 0.34f, 0.1f, 0.03f), Ring(x, y, 0.78f, 0.34f, 0.1f, 0.03f));
    float stem = Box(x, y, 0.5f, 0.66f, 0.05f, 0.1f);
    float base = Box(x, y, 0.5f, 0.8f, 0.2f, 0.05f, 0.02f);
    return std::min({cup, handles, stem, base});
  });
  return s;
}

const UiSprite& MenuIcons::Medal() {
  static UiSprite s = Paint([](float x, float y) {
    float disc = std::hypot(x - 0.5f, y - 0.62f) - 0.24f;
    // Cuts a groove from radius 0.11 to 0.17 out of the disc, leaving a centre dot and a rim. The
    // ribbons are joined after the cut, so it cannot touch them.
    float inner = Ring(x, y, 0.5f, 0.62f, 0.14f, 0.03f);
    float ribbons = std::min(Seg(x, y, 0.36f, 0.12f, 0.46f, 0.4f), Seg(x, y, 0.64f, 0.12f, 0.54f, 0.4f)) - 0.06f;
    return std::min(std::max(disc, -inner), ribbons);
  });
  return s;
}

const UiSprite& MenuIcons::Check() {
  static UiSprite s = Paint([](float x, float y) {
    // Both strokes share the point (0.42, 0.74), so their rounded ends merge into a smooth corner.
    return std::min(Seg(x, y, 0.2f, 0.52f, 0.42f, 0.74f), Seg(x, y, 0.42f, 0.74f, 0.82f, 0.28f)) - 0.07f;
  });
  return s;
}

const UiSprite& MenuIcons::Haze() {
  static UiSprite s = [] {
    std::vector<std::uint8_t> px(static_cast<size_t>(kN * kN * 4), 255);
    for (int y = 0; y < kN; ++y)
      for (int x = 0; x < kN; ++x) {
        float u = (x + 0.5f) / kN * 2 - 1, v = (y + 0.5f) / kN * 2 - 1;
        // u and v run from -1 to 1, so this falls from 1 at the centre to 0 at the middle of each
        // side, and the clamp keeps the corners at 0.
        float d = std::clamp(1 - std::sqrt(u * u + v * v), 0.0f, 1.0f);
        px[static_cast<size_t>((y * kN + x) * 4 + 3)] = static_cast<std::uint8_t>(std::lround(d * d * 255));
      }
    UiSprite sp;
    sp.texture = TextureHandle::Create(kN, kN, std::move(px));
    sp.pixelsPerUnit = 2;
    return sp;
  }();
  return s;
}

}  // namespace umb
