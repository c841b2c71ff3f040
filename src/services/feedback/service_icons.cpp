/*
 * Draws the star and padlock icons from formulas instead of image files. Each shape is a function
 * giving the signed distance from a point to its outline, and Paint samples it for each pixel to
 * get the opacity. An icon is painted on first use and kept in a static, so later calls return the
 * same sprite.
 */
#include "services/feedback/service_icons.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

namespace umb {

namespace {
constexpr int kN = 96;
constexpr float kPi = 3.14159265f;

// Coverage from a signed distance (negative inside) in icon units 0..1, antialiased over one pixel.
UiSprite Paint(const std::function<float(float, float)>& dist) {
  // Everything starts at 255 and only the alpha byte is written below, so the colour stays white
  // and can be tinted.
  std::vector<std::uint8_t> px(static_cast<size_t>(kN * kN * 4), 255);
  for (int y = 0; y < kN; ++y)
    for (int x = 0; x < kN; ++x) {
      float u = (x + 0.5f) / kN, v = (y + 0.5f) / kN;
      // The distance is turned into pixels: 0 gives half opacity, half a pixel inside gives 1 and
      // half a pixel outside gives 0.
      float a = std::clamp(0.5f - dist(u, v) * kN, 0.0f, 1.0f);
      px[static_cast<size_t>((y * kN + x) * 4 + 3)] = static_cast<std::uint8_t>(std::lround(a * 255));
    }
  UiSprite s;
  s.texture = TextureHandle::Create(kN, kN, std::move(px));
  s.pixelsPerUnit = 2;
  return s;
}

// Signed distance to a rounded box; hw and hh are half sizes that include the corner radius r. At
// the centre of the padlock body qx is -0.25 and qy is -0.19, so the result is -0.19 - 0.05 =
// -0.24, the depth below the nearest edge.
float Box(float x, float y, float cx, float cy, float hw, float hh, float r) {
  float qx = std::fabs(x - cx) - hw + r, qy = std::fabs(y - cy) - hh + r;
  float ox = std::max(qx, 0.0f), oy = std::max(qy, 0.0f);
  return std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.0f) - r;
}

// Inside test of a star polygon by the even-odd rule, with the distance to its edges for the rim.
float StarDist(float x, float y) {
  // The centre sits below the middle because the lower tips reach less far than the top one: the
  // star spans y from 0.07 to about 0.90.
  const float cx = 0.5f, cy = 0.53f, outer = 0.46f, inner = 0.19f;
  float pts[10][2];
  for (int i = 0; i < 10; ++i) {
    float ang = -kPi / 2 + i * kPi / 5;  // first point straight up (texture y down)
    float r = i % 2 == 0 ? outer : inner;
    pts[i][0] = cx + r * std::cos(ang);
    pts[i][1] = cy + r * std::sin(ang);
  }
  bool inside = false;
  float best = 1e9f;
  for (int i = 0, j = 9; i < 10; j = i++) {
    float ax = pts[j][0], ay = pts[j][1], bx = pts[i][0], by = pts[i][1];
    // An edge counts only if its ends lie on different sides of y, so by - ay is never zero here.
    if (((ay > y) != (by > y)) && (x < (bx - ax) * (y - ay) / (by - ay) + ax)) inside = !inside;
    float vx = bx - ax, vy = by - ay, wx = x - ax, wy = y - ay;
    float t = std::clamp((wx * vx + wy * vy) / (vx * vx + vy * vy), 0.0f, 1.0f);
    best = std::min(best, std::hypot(wx - vx * t, wy - vy * t));
  }
  return inside ? -best : best;
}
}  // namespace

const UiSprite& ServiceIcons::Star() {
  static UiSprite s = Paint(StarDist);
  return s;
}

const UiSprite& ServiceIcons::Lock() {
  static UiSprite s = Paint([](float x, float y) {
    float body = Box(x, y, 0.5f, 0.64f, 0.30f, 0.24f, 0.05f);
    // A ring of radius 0.17 and half thickness 0.055. Its lower half ends at y 0.625, inside the
    // band where the straight legs replace it.
    float ring = std::fabs(std::hypot(x - 0.5f, y - 0.40f) - 0.17f) - 0.055f;
    // The shackle's legs.
    if (y > 0.40f && y < 0.64f) ring = std::min(std::fabs(x - 0.33f), std::fabs(x - 0.67f)) - 0.055f;
    float keyhole = std::min(std::hypot(x - 0.5f, y - 0.60f) - 0.055f, Box(x, y, 0.5f, 0.70f, 0.025f, 0.08f, 0));
    // min joins body and shackle; max with the negated keyhole cuts the hole out.
    return std::max(std::min(body, ring), -keyhole);
  });
  return s;
}

}  // namespace umb
