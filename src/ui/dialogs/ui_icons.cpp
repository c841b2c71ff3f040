#include "ui/dialogs/ui_icons.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

namespace umb {

namespace {
constexpr int kN = 96;
constexpr float kPi = 3.14159265f;

// Paints white with coverage from a signed distance (negative inside), coordinates in 0..1 of the icon.
UiSprite Paint(const std::function<float(float, float)>& dist, int n = kN) {
  std::vector<std::uint8_t> px(static_cast<size_t>(n * n * 4), 255);
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x) {
      float u = (static_cast<float>(x) + 0.5f) / n, v = (static_cast<float>(y) + 0.5f) / n;
      float d = dist(u, v) * n;  // to pixels
      float a = std::clamp(0.5f - d, 0.0f, 1.0f);
      px[static_cast<size_t>((y * n + x) * 4 + 3)] = static_cast<std::uint8_t>(std::lround(a * 255));
    }
  UiSprite s;
  s.texture = TextureHandle::Create(n, n, std::move(px));
  s.pixelsPerUnit = 2;
  return s;
}

float Seg(float px, float py, float ax, float ay, float bx, float by) {
  float vx = bx - ax, vy = by - ay, wx = px - ax, wy = py - ay;
  float t = std::clamp((wx * vx + wy * vy) / (vx * vx + vy * vy), 0.0f, 1.0f);
  float dx = wx - vx * t, dy = wy - vy * t;
  return std::sqrt(dx * dx + dy * dy);
}
float Box(float x, float y, float cx, float cy, float hw, float hh) {
  float qx = std::fabs(x - cx) - hw, qy = std::fabs(y - cy) - hh;
  float ox = std::max(qx, 0.0f), oy = std::max(qy, 0.0f);
  return std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.0f);
}
float Circle(float x, float y, float cx, float cy, float r) { return std::hypot(x - cx, y - cy) - r; }
// Signed distance to a triangle (exact inside, a close bound outside); any winding.
float Tri(float x, float y, float ax, float ay, float bx, float by, float cx, float cy) {
  float s = ((bx - ax) * (cy - ay) - (by - ay) * (cx - ax)) > 0 ? 1.0f : -1.0f;
  auto edge = [&](float x0, float y0, float x1, float y1) {
    float ex = x1 - x0, ey = y1 - y0;
    return s * ((x - x0) * ey - (y - y0) * ex) / std::hypot(ex, ey);
  };
  return std::max({edge(ax, ay, bx, by), edge(bx, by, cx, cy), edge(cx, cy, ax, ay)});
}
float Arc(float x, float y, float r, float w, float fromDeg, float toDeg) {
  float ang = std::atan2(0.5f - y, x - 0.5f) * 180 / kPi;  // y down in texture
  if (ang < 0) ang += 360;
  float ring = std::fabs(std::hypot(x - 0.5f, y - 0.5f) - r) - w;
  if (ang >= fromDeg && ang <= toDeg) return ring;
  auto endDist = [&](float deg) {
    float rad = deg * kPi / 180;
    return std::hypot(x - (0.5f + r * std::cos(rad)), y - (0.5f - r * std::sin(rad))) - w;
  };
  return std::min(endDist(fromDeg), endDist(toDeg));
}
}  // namespace

const UiSprite& UiIcons::Spinner() {
  static UiSprite s = [] {
    std::vector<std::uint8_t> px(static_cast<size_t>(kN * kN * 4), 255);
    for (int y = 0; y < kN; ++y)
      for (int x = 0; x < kN; ++x) {
        float u = (x + 0.5f) / kN, v = (y + 0.5f) / kN;
        float ring = (std::fabs(std::hypot(u - 0.5f, v - 0.5f) - 0.36f) - 0.07f) * kN;
        float cov = std::clamp(0.5f - ring, 0.0f, 1.0f);
        float ang = std::atan2(0.5f - v, u - 0.5f) / (2 * kPi);
        if (ang < 0) ang += 1;
        float tail = std::clamp(ang * 1.15f - 0.1f, 0.0f, 1.0f);  // fades toward the start of the turn
        px[static_cast<size_t>((y * kN + x) * 4 + 3)] = static_cast<std::uint8_t>(std::lround(cov * tail * 255));
      }
    UiSprite sp;
    sp.texture = TextureHandle::Create(kN, kN, std::move(px));
    sp.pixelsPerUnit = 2;
    return sp;
  }();
  return s;
}

const UiSprite& UiIcons::Close() {
  static UiSprite s = Paint([](float x, float y) {
    return std::min(Seg(x, y, 0.25f, 0.25f, 0.75f, 0.75f), Seg(x, y, 0.75f, 0.25f, 0.25f, 0.75f)) - 0.06f;
  });
  return s;
}

const UiSprite& UiIcons::Pause() {
  static UiSprite s = Paint([](float x, float y) {
    return std::min(Box(x, y, 0.36f, 0.5f, 0.08f, 0.28f), Box(x, y, 0.64f, 0.5f, 0.08f, 0.28f)) - 0.02f;
  });
  return s;
}

const UiSprite& UiIcons::Play() {
  static UiSprite s = Paint([](float x, float y) { return Tri(x, y, 0.32f, 0.2f, 0.32f, 0.8f, 0.8f, 0.5f) - 0.02f; });
  return s;
}

const UiSprite& UiIcons::Arrow() {
  static UiSprite s = Paint([](float x, float y) {
    float shaft = Box(x, y, 0.5f, 0.38f, 0.07f, 0.2f);
    float head = Tri(x, y, 0.22f, 0.52f, 0.78f, 0.52f, 0.5f, 0.84f);
    return std::min(shaft, head) - 0.01f;
  });
  return s;
}

const UiSprite& UiIcons::Skip() {
  static UiSprite s = Paint([](float x, float y) {
    float a = std::min(Seg(x, y, 0.2f, 0.25f, 0.42f, 0.5f), Seg(x, y, 0.42f, 0.5f, 0.2f, 0.75f));
    float b = std::min(Seg(x, y, 0.44f, 0.25f, 0.66f, 0.5f), Seg(x, y, 0.66f, 0.5f, 0.44f, 0.75f));
    float bar = Box(x, y, 0.78f, 0.5f, 0.04f, 0.25f);
    return std::min({a - 0.06f, b - 0.06f, bar});
  });
  return s;
}

const UiSprite& UiIcons::Flag() {
  static UiSprite s = Paint([](float x, float y) {
    float pole = Box(x, y, 0.3f, 0.5f, 0.04f, 0.34f);
    float cloth = Tri(x, y, 0.34f, 0.16f, 0.34f, 0.52f, 0.8f, 0.34f);
    return std::min(pole, cloth);
  });
  return s;
}

const UiSprite& UiIcons::Plus() {
  static UiSprite s = Paint([](float x, float y) {
    return std::min(Box(x, y, 0.5f, 0.5f, 0.28f, 0.07f), Box(x, y, 0.5f, 0.5f, 0.07f, 0.28f));
  });
  return s;
}

const UiSprite& UiIcons::Minus() {
  static UiSprite s = Paint([](float x, float y) { return Box(x, y, 0.5f, 0.5f, 0.28f, 0.07f); });
  return s;
}

const UiSprite& UiIcons::Orb() {
  static UiSprite s = [] {
    std::vector<std::uint8_t> px(static_cast<size_t>(kN * kN * 4), 255);
    for (int y = 0; y < kN; ++y)
      for (int x = 0; x < kN; ++x) {
        float r = std::hypot((x + 0.5f) / kN - 0.5f, (y + 0.5f) / kN - 0.5f);
        float core = std::clamp((0.26f - r) * kN + 0.5f, 0.0f, 1.0f);
        float glow = std::exp(-(r - 0.26f) * (r - 0.26f) / 0.006f) * 0.55f;
        float a = std::max(core, r > 0.26f ? glow : 0.0f);
        px[static_cast<size_t>((y * kN + x) * 4 + 3)] = static_cast<std::uint8_t>(std::lround(a * 255));
      }
    UiSprite sp;
    sp.texture = TextureHandle::Create(kN, kN, std::move(px));
    sp.pixelsPerUnit = 2;
    return sp;
  }();
  return s;
}

const UiSprite& UiIcons::Home() {
  static UiSprite s = Paint([](float x, float y) {
    float roof = Tri(x, y, 0.5f, 0.16f, 0.16f, 0.48f, 0.84f, 0.48f);
    float body = Box(x, y, 0.5f, 0.64f, 0.24f, 0.18f);
    float door = -Box(x, y, 0.5f, 0.72f, 0.07f, 0.11f);
    return std::max(std::min(roof, body), door);
  });
  return s;
}

const UiSprite& UiIcons::Restart() {
  static UiSprite s = Paint([](float x, float y) {
    float ring = Arc(x, y, 0.27f, 0.055f, 60, 360);
    float head = Tri(x, y, 0.56f, 0.1f, 0.56f, 0.36f, 0.78f, 0.23f);
    return std::min(ring, head);
  });
  return s;
}

const UiSprite& UiIcons::Grid() {
  static UiSprite s = Paint([](float x, float y) {
    float d = 1;
    for (float cx : {0.33f, 0.67f})
      for (float cy : {0.33f, 0.67f}) d = std::min(d, Box(x, y, cx, cy, 0.12f, 0.12f) - 0.02f);
    return d;
  });
  return s;
}

const UiSprite& UiIcons::Back() {
  static UiSprite s = Paint([](float x, float y) {
    float shaft = Box(x, y, 0.58f, 0.5f, 0.22f, 0.065f);
    float head = Tri(x, y, 0.16f, 0.5f, 0.46f, 0.22f, 0.46f, 0.78f);
    return std::min(shaft, head);
  });
  return s;
}

const UiSprite& UiIcons::Skull() {
  static UiSprite s = Paint([](float x, float y) {
    float head = std::min(Circle(x, y, 0.5f, 0.44f, 0.28f), Box(x, y, 0.5f, 0.7f, 0.16f, 0.1f));
    float eyes = std::min(Circle(x, y, 0.39f, 0.46f, 0.075f), Circle(x, y, 0.61f, 0.46f, 0.075f));
    return std::max(head, -eyes);
  });
  return s;
}

const UiSprite& UiIcons::Ring() {
  static UiSprite s = Paint([](float x, float y) { return std::fabs(Circle(x, y, 0.5f, 0.5f, 0.42f)) - 0.045f; });
  return s;
}

const UiSprite& UiIcons::Spark() {
  static UiSprite s = [] {
    const int n = 32;
    std::vector<std::uint8_t> px(static_cast<size_t>(n * n * 4), 255);
    for (int y = 0; y < n; ++y)
      for (int x = 0; x < n; ++x) {
        float r = std::hypot((x + 0.5f) / n - 0.5f, (y + 0.5f) / n - 0.5f) * 2;
        float a = std::clamp(1 - r, 0.0f, 1.0f);
        px[static_cast<size_t>((y * n + x) * 4 + 3)] = static_cast<std::uint8_t>(std::lround(a * a * 255));
      }
    UiSprite sp;
    sp.texture = TextureHandle::Create(n, n, std::move(px));
    sp.pixelsPerUnit = 1;
    return sp;
  }();
  return s;
}

}  // namespace umb
