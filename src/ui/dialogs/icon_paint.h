#pragma once
#include <functional>

#include "platform/ui/image.h"

namespace umb {

/// Icons are painted in code from signed distances (negative inside) in 0..1 icon coordinates, y down.
namespace IconPaint {

constexpr int kSize = 96;
constexpr float kPi = 3.14159265f;

/// White with antialiased coverage from `dist`, `size` texture pixels square at twice the canvas detail.
UiSprite Paint(const std::function<float(float, float)>& dist, int size = kSize);

/// Distance to the segment a-b.
float Seg(float px, float py, float ax, float ay, float bx, float by);
/// A box centred on (cx, cy) with half sizes hw, hh and corners rounded by r.
float Box(float x, float y, float cx, float cy, float hw, float hh, float r = 0);
float Circle(float x, float y, float cx, float cy, float r);
/// A circle line of radius r and half width w.
float Ring(float x, float y, float cx, float cy, float r, float w);
/// A triangle (exact inside, a close bound outside); any winding.
float Tri(float x, float y, float ax, float ay, float bx, float by, float cx, float cy);
/// Angle in degrees, counter-clockwise from +x, of a point about (cx, cy).
float Angle(float x, float y, float cx, float cy);
/// A star of `points` points between the radii, first point straight up (even-odd inside test).
float Star(float x, float y, float cx, float cy, float outer, float inner, int points = 5);

}  // namespace IconPaint
}  // namespace umb
