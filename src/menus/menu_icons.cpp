/*
 * Draws the menu icons from distance functions over a unit square, where x grows to the right, y
 * grows downwards and a negative value lies inside the shape. Shapes are joined with min, cut with
 * max, and removed by setting their distance to 1. Each accessor paints its sprite on the first
 * call, keeps it in a function-local static and returns a reference to that one sprite afterwards.
 * Haze is the exception: it fills its pixels directly, because it needs a gradual fade and not an
 * edge.
 */
#include "menus/menu_icons.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <vector>

#include "ui/dialogs/icon_paint.h"

namespace umb {

namespace {
using namespace IconPaint;
constexpr int kN = kSize;

float Speaker(float x, float y) {
  float body = Box(x, y, 0.26f, 0.5f, 0.09f, 0.12f, 0.02f);
  // The cone: a trapezoid widening to the right.
  float t = std::clamp((x - 0.3f) / 0.22f, 0.0f, 1.0f);
  // The half height grows from 0.12 at x = 0.3, matching the body's own, to 0.28 at x = 0.52.
  float half = 0.12f + t * 0.16f;
  // The largest of the three limits wins, so a point is inside the cone only if it is within the
  // height and between x = 0.3 and x = 0.52.
  float cone = std::max({std::fabs(y - 0.5f) - half, 0.3f - x, x - 0.52f});
  return std::min(body, cone);
}
}  // namespace

const UiSprite& MenuIcons::SoundOn() {
  static UiSprite s = Paint([](float x, float y) {
    float d = Speaker(x, y);
    for (float r : {0.16f, 0.28f}) {
      float arc = Ring(x, y, 0.5f, 0.5f, r, 0.03f);
      float a = Angle(x, y, 0.5f, 0.5f);
      // Keeps the part of each ring within 50 degrees of the direction facing away from the
      // speaker. The range wraps past zero, hence two tests; 1 is far outside, so min ignores the
      // rest.
      if (!(a < 50 || a > 310)) arc = 1;
      d = std::min(d, arc);
    }
    return d;
  });
  return s;
}

const UiSprite& MenuIcons::SoundOff() {
  static UiSprite s = Paint([](float x, float y) {
    // Two strokes crossing at (0.74, 0.5). Seg gives the distance to a bare line, and subtracting
    // 0.04 gives it that much thickness on either side.
    float cross = std::min(Seg(x, y, 0.62f, 0.38f, 0.86f, 0.62f), Seg(x, y, 0.62f, 0.62f, 0.86f, 0.38f)) - 0.04f;
    return std::min(Speaker(x, y), cross);
  });
  return s;
}

const UiSprite& MenuIcons::Chart() {
  static UiSprite s = Paint([](float x, float y) {
    // The bars differ in height but share one baseline: 0.66 + 0.16, 0.54 + 0.28 and 0.44 + 0.38
    // all come to 0.82. Change a centre and its half height together.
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
    // Opens the ring for 60 degrees at the top, where the upright bar passes through.
    if (a > 60 && a < 120) ring = 1;
    float bar = Seg(x, y, 0.5f, 0.14f, 0.5f, 0.5f) - 0.045f;
    return std::min(ring, bar);
  });
  return s;
}

const UiSprite& MenuIcons::Cloud() {
  static UiSprite s = Paint([](float x, float y) {
    float body = std::min({Circle(x, y, 0.34f, 0.54f, 0.16f), Circle(x, y, 0.54f, 0.42f, 0.21f),
                           Circle(x, y, 0.73f, 0.56f, 0.13f), Box(x, y, 0.53f, 0.62f, 0.23f, 0.07f, 0.06f)});
    // Taking the absolute value turns the filled cloud into a line along its edge, 0.035 to each
    // side, which leaves the inside free for the arrows.
    float outline = std::fabs(body) - 0.035f;
    float up = std::min(Seg(x, y, 0.44f, 0.47f, 0.44f, 0.63f) - 0.028f, Tri(x, y, 0.38f, 0.5f, 0.5f, 0.5f, 0.44f, 0.41f));
    float down = std::min(Seg(x, y, 0.61f, 0.45f, 0.61f, 0.6f) - 0.028f, Tri(x, y, 0.55f, 0.57f, 0.67f, 0.57f, 0.61f, 0.66f));
    return std::min({outline, up, down});
  });
  return s;
}

const UiSprite& MenuIcons::Undo() {
  static UiSprite s = Paint([](float x, float y) {
    float arc = Ring(x, y, 0.52f, 0.54f, 0.26f, 0.05f);
    float a = Angle(x, y, 0.52f, 0.54f);
    if (a > 150 && a < 250) arc = 1;  // open at the lower left, where the arrow starts
    float head = Tri(x, y, 0.12f, 0.42f, 0.38f, 0.42f, 0.25f, 0.64f);
    return std::min(arc, head);
  });
  return s;
}

const UiSprite& MenuIcons::Trophy() {
  static UiSprite s = Paint([](float x, float y) {
    // The two max cuts keep only the band from y = 0.18 to y = 0.52, which gives the cup its flat
    // rim and flat bottom.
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
    float inner = Ring(x, y, 0.5f, 0.62f, 0.14f, 0.03f);
    float ribbons = std::min(Seg(x, y, 0.36f, 0.12f, 0.46f, 0.4f), Seg(x, y, 0.64f, 0.12f, 0.54f, 0.4f)) - 0.06f;
    // The negated ring is cut out of the disc first and the ribbons are joined afterwards, so the
    // groove does not run through them.
    return std::min(std::max(disc, -inner), ribbons);
  });
  return s;
}

const UiSprite& MenuIcons::Check() {
  static UiSprite s = Paint([](float x, float y) {
    // Both strokes end at (0.42, 0.74), so they read as one tick without a gap.
    return std::min(Seg(x, y, 0.2f, 0.52f, 0.42f, 0.74f), Seg(x, y, 0.42f, 0.74f, 0.82f, 0.28f)) - 0.07f;
  });
  return s;
}

const UiSprite& MenuIcons::Haze() {
  static UiSprite s = [] {
    // Colour stays white in every pixel, even the transparent ones, so that tinting works and no
    // dark fringe appears; just the alpha is written below.
    std::vector<std::uint8_t> px(static_cast<size_t>(kN * kN * 4), 255);
    for (int y = 0; y < kN; ++y)
      for (int x = 0; x < kN; ++x) {
        // Pixel centres are mapped to -1..1 with the middle of the texture at 0.
        float u = (x + 0.5f) / kN * 2 - 1, v = (y + 0.5f) / kN * 2 - 1;
        // Falls from 1 in the middle to 0 at the edge of the circle, and the clamp keeps the
        // corners at 0. Squaring softens the fade: halfway out d is 0.5 and the alpha is 64 of
        // 255.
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
