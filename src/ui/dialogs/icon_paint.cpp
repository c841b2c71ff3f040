/*
 * Turns shape distances into white icons with soft edges. Paint samples the caller's function at
 * each pixel centre and writes only the alpha; the other functions supply distances that such a
 * function can combine, for example with min for a union. Seg is unsigned, so a stroke needs its
 * half width subtracted, and Star uses it for the distance to its outline.
 */
#include "ui/dialogs/icon_paint.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace umb::IconPaint {

UiSprite Paint(const std::function<float(float, float)>& dist, int n) {
  std::vector<std::uint8_t> px(static_cast<size_t>(n * n * 4), 255);
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x) {
      float u = (static_cast<float>(x) + 0.5f) / n, v = (static_cast<float>(y) + 0.5f) / n;
      // The distance is scaled to pixels: 0 gives half coverage, half a pixel inside gives 1 and
      // half a pixel outside gives 0.
      float a = std::clamp(0.5f - dist(u, v) * n, 0.0f, 1.0f);  // one pixel of softness
      px[static_cast<size_t>((y * n + x) * 4 + 3)] = static_cast<std::uint8_t>(std::lround(a * 255));
    }
  UiSprite s;
  s.texture = TextureHandle::Create(n, n, std::move(px));
  s.pixelsPerUnit = 2;
  return s;
}

float Seg(float px, float py, float ax, float ay, float bx, float by) {
  float vx = bx - ax, vy = by - ay, wx = px - ax, wy = py - ay;
  // Projects the point on a-b and stops at the ends. The ends must differ, as their squared
  // distance is the divisor.
  float t = std::clamp((wx * vx + wy * vy) / (vx * vx + vy * vy), 0.0f, 1.0f);
  return std::hypot(wx - vx * t, wy - vy * t);
}

float Box(float x, float y, float cx, float cy, float hw, float hh, float r) {
  // Measured from a box shrunk by r. With hw 0.3, r 0.1 and a point 0.4 right of the centre, qx is
  // 0.2 and the result 0.1.
  float qx = std::fabs(x - cx) - hw + r, qy = std::fabs(y - cy) - hh + r;
  return std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f)) + std::min(std::max(qx, qy), 0.0f) - r;
}

float Circle(float x, float y, float cx, float cy, float r) { return std::hypot(x - cx, y - cy) - r; }

float Ring(float x, float y, float cx, float cy, float r, float w) {
  return std::fabs(std::hypot(x - cx, y - cy) - r) - w;
}

float Tri(float x, float y, float ax, float ay, float bx, float by, float cx, float cy) {
  // The sign of the winding makes all three edge values negative inside, whichever way the corners
  // run.
  float s = ((bx - ax) * (cy - ay) - (by - ay) * (cx - ax)) > 0 ? 1.0f : -1.0f;
  auto edge = [&](float x0, float y0, float x1, float y1) {
    float ex = x1 - x0, ey = y1 - y0;
    return s * ((x - x0) * ey - (y - y0) * ex) / std::hypot(ex, ey);
  };
  return std::max({edge(ax, ay, bx, by), edge(bx, by, cx, cy), edge(cx, cy, ax, ay)});
}

float Angle(float x, float y, float cx, float cy) {
  float a = std::atan2(cy - y, x - cx) * 180 / kPi;  // y down in the texture
  return a < 0 ? a + 360 : a;
}

float Star(float x, float y, float cx, float cy, float outer, float inner, int points) {
  int corners = points * 2;
  std::vector<float> px(static_cast<size_t>(corners)), py(static_cast<size_t>(corners));
  for (int i = 0; i < corners; ++i) {
    float r = i % 2 == 0 ? outer : inner;
    // Corners alternate between the radii: with five points the step is 36 degrees, so corner 1
    // lies at 126 on the inner one.
    float a = (90 + i * 180.0f / points) * kPi / 180;
    px[static_cast<size_t>(i)] = cx + r * std::cos(a);
    py[static_cast<size_t>(i)] = cy - r * std::sin(a);
  }
  bool inside = false;
  float best = 1e9f;
  for (int i = 0, j = corners - 1; i < corners; j = i++) {
    float xi = px[static_cast<size_t>(i)], yi = py[static_cast<size_t>(i)];
    float xj = px[static_cast<size_t>(j)], yj = py[static_cast<size_t>(j)];
    // Counts edges crossed by a ray towards +x. The first test fails when yi equals yj, so the
    // division is never by zero.
    if ((yi > y) != (yj > y) && x < (xj - xi) * (y - yi) / (yj - yi) + xi) inside = !inside;
    best = std::min(best, Seg(x, y, xi, yi, xj, yj));
  }
  return inside ? -best : best;
}

}  // namespace umb::IconPaint
