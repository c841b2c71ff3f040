/*
 * Draws the dialog icons as functions of position over a unit square whose y grows downward, so no
 * image files are needed. Most accessors give Paint a lambda returning a distance, where min joins
 * shapes and max with a negated shape cuts a hole. Spinner, Orb and Spark fill their pixels
 * themselves because their alpha fades instead of following one outline. An accessor builds its
 * sprite in a function-local static on the first call and returns that same object afterwards, so
 * its users share it.
 */
#include "ui/dialogs/ui_icons.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include "ui/dialogs/icon_paint.h"

namespace umb {

namespace {
using namespace IconPaint;
constexpr int kN = kSize;

// Distance to a stroke of radius r and half-width w about the icon's centre, negative inside.
// Within the span it is the ring's own distance; outside it, the distance to the nearer end point,
// which rounds the ends. Angles run counter-clockwise from +x in 0..360 and fromDeg must not
// exceed toDeg: a span written as 300 to 60 would match no angle and leave just the two end dots.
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
    // Every byte starts at 255, so the colour stays white and the loop only has to write alpha,
    // the fourth byte of each pixel.
    std::vector<std::uint8_t> px(static_cast<size_t>(kN * kN * 4), 255);
    for (int y = 0; y < kN; ++y)
      for (int x = 0; x < kN; ++x) {
        float u = (x + 0.5f) / kN, v = (y + 0.5f) / kN;
        // Scaling by kN turns the distance into pixels, so the clamp below softens the edge over
        // one pixel: 1 at half a pixel inside, 0.5 on the outline, 0 at half a pixel outside.
        float ring = (std::fabs(std::hypot(u - 0.5f, v - 0.5f) - 0.36f) - 0.07f) * kN;
        float cov = std::clamp(0.5f - ring, 0.0f, 1.0f);
        float ang = std::atan2(0.5f - v, u - 0.5f) / (2 * kPi);
        if (ang < 0) ang += 1;
        // Alpha is 0 up to about 0.087 of a turn (0.1 / 1.15), 0.475 at half a turn and full from
        // about 0.957.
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
    // With y growing downward, the head's vertex at y 0.84 is the tip and points to the bottom.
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
    // Only the chevrons are widened here, since they are made of lines; the bar already has its
    // own thickness.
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
        // A bell curve centred on the core's edge: 0.55 at r 0.26, about 0.2 at r 0.337, and low
        // enough to round to zero alpha at r 0.5, so the texture's square border does not show.
        float glow = std::exp(-(r - 0.26f) * (r - 0.26f) / 0.006f) * 0.55f;
        // Taking the larger value, not the sum, keeps alpha within 1 where the core's soft edge
        // meets the glow.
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
    // Negated so that max cuts it out of the walls. It reaches y 0.83, just past the body's bottom
    // at 0.82, so no strip of wall is left below the door.
    float door = -Box(x, y, 0.5f, 0.72f, 0.07f, 0.11f);
    return std::max(std::min(roof, body), door);
  });
  return s;
}

const UiSprite& UiIcons::Restart() {
  static UiSprite s = Paint([](float x, float y) {
    // The gap from 0 to 60 degrees is the upper right. The stroke's 60 degree end lies near
    // (0.635, 0.266), inside the head triangle, so the two join without a seam; move them
    // together.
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
  // The absolute value turns a disc's distance into the distance from its outline, leaving a band
  // from radius 0.375 to 0.465 that still fits inside the texture.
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
        // The doubled radius is 1 at the middle of each side, so the clamp keeps the corners
        // empty. Alpha is squared when stored: halfway out, 0.5 becomes 0.25, stored as 64.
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

const UiSprite& UiIcons::Lock() {
  static UiSprite s = Paint([](float x, float y) {
    float body = Box(x, y, 0.5f, 0.64f, 0.28f, 0.22f, 0.05f);
    float hole = Box(x, y, 0.5f, 0.66f, 0.035f, 0.08f, 0.03f);
    // The qualifier is needed: inside this class plain Ring would find the accessor of that name,
    // which takes no arguments. The same holds for Star below.
    float shackle = IconPaint::Ring(x, y, 0.5f, 0.4f, 0.17f, 0.045f);
    // Below the ring's centre the arch gives way to two straight legs at its leftmost and
    // rightmost points, 0.5 minus and plus 0.17.
    if (y > 0.4f) shackle = std::min(std::fabs(x - 0.33f), std::fabs(x - 0.67f)) - 0.045f;
    // The legs stop inside the body, whose top is at 0.42. A distance of 1 covers no pixel, so it
    // drops the shape from the min.
    if (y > 0.46f) shackle = 1;
    return std::min(std::max(body, -hole), shackle);
  });
  return s;
}

const UiSprite& UiIcons::Star() {
  static UiSprite s = Paint([](float x, float y) { return IconPaint::Star(x, y, 0.5f, 0.53f, 0.42f, 0.18f); });
  return s;
}

}  // namespace umb
