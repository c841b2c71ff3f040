/*
 * Paints shapes into a float RGBA picture on the CPU and converts it to an 8-bit texture at the
 * end. The shape makers return functions giving the signed distance from a point; the filling
 * methods evaluate them at every pixel centre, turn the distance into coverage and pass it to
 * Blend. Later calls paint over earlier ones, so call order decides what is on top.
 */
#include "platform/render/procedural_canvas.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace umb {

namespace {
float Len(Vec2 v) { return std::sqrt(v.x * v.x + v.y * v.y); }
float Dot(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }
}  // namespace

ProceduralCanvas::ProceduralCanvas(int width, int height) : _w(width), _h(height) {
  if (width <= 0 || height <= 0) throw std::invalid_argument("canvas needs a positive size");
  _px.assign(static_cast<std::size_t>(width) * height, Rgba{0, 0, 0, 0});
}

// Source-over for straight alpha, so colours are weighted by alpha and divided by the new alpha.
// White at 0.5 over opaque black gives mid grey with alpha 1; over an empty pixel it stays pure
// white with alpha 0.5.
void ProceduralCanvas::Blend(std::size_t i, Rgba c, float coverage) {
  float a = Clamp01(c.a * coverage);
  if (a <= 0) return;
  Rgba& d = _px[i];
  float outA = a + d.a * (1 - a);
  if (outA <= 0) return;
  d.r = (c.r * a + d.r * d.a * (1 - a)) / outA;
  d.g = (c.g * a + d.g * d.a * (1 - a)) / outA;
  d.b = (c.b * a + d.b * d.a * (1 - a)) / outA;
  d.a = outA;
}

void ProceduralCanvas::Fill(const Sdf& shape, Rgba color) {
  FillShaded(shape, [color](Vec2) { return color; });
}

void ProceduralCanvas::FillShaded(const Sdf& shape, const std::function<Rgba(Vec2)>& color) {
  for (int y = 0; y < _h; ++y)
    for (int x = 0; x < _w; ++x) {
      Vec2 p{x + 0.5f, y + 0.5f};
      // The distance at the pixel centre becomes coverage: -0.5 or less is full, 0 is half and 0.5
      // or more is none.
      float cov = Clamp01(0.5f - shape(p));
      if (cov > 0) Blend(static_cast<std::size_t>(y) * _w + x, color(p), cov);
    }
}

void ProceduralCanvas::Erase(const Sdf& shape) {
  for (int y = 0; y < _h; ++y)
    for (int x = 0; x < _w; ++x) {
      float cov = Clamp01(0.5f - shape({x + 0.5f, y + 0.5f}));
      _px[static_cast<std::size_t>(y) * _w + x].a *= 1 - cov;
    }
}

void ProceduralCanvas::Glow(Vec2 center, float radius, Rgba color, float sharpness) {
  // `sharpness` must not be 0, since that makes tail 1 and the divisor below 0.
  const float tail = std::exp(-sharpness);
  for (int y = 0; y < _h; ++y)
    for (int x = 0; x < _w; ++x) {
      float t = Len(Vec2{x + 0.5f, y + 0.5f} - center) / radius;
      if (t >= 1) continue;
      // Gaussian falloff shifted to reach exactly zero at the rim, so no hard circle shows on black.
      float k = (std::exp(-sharpness * t * t) - tail) / (1 - tail);
      Blend(static_cast<std::size_t>(y) * _w + x, color, k);
    }
}

void ProceduralCanvas::Pool(Vec2 center, float radius, Rgba color) {
  for (int y = 0; y < _h; ++y)
    for (int x = 0; x < _w; ++x) {
      float t = Len(Vec2{x + 0.5f, y + 0.5f} - center) / radius;
      if (t >= 1) continue;
      float k = (1 - t * t) * (1 - t * t);
      Blend(static_cast<std::size_t>(y) * _w + x, color, k);
    }
}

TextureHandle ProceduralCanvas::ToTexture(TextureFilter filter) const {
  std::vector<std::uint8_t> out(_px.size() * 4);
  for (std::size_t i = 0; i < _px.size(); ++i) {
    const Rgba& c = _px[i];
    out[i * 4 + 0] = static_cast<std::uint8_t>(std::lround(Clamp01(c.r) * 255));
    out[i * 4 + 1] = static_cast<std::uint8_t>(std::lround(Clamp01(c.g) * 255));
    out[i * 4 + 2] = static_cast<std::uint8_t>(std::lround(Clamp01(c.b) * 255));
    out[i * 4 + 3] = static_cast<std::uint8_t>(std::lround(Clamp01(c.a) * 255));
  }
  return TextureHandle::Create(_w, _h, std::move(out), filter);
}

ProceduralCanvas::Sdf ProceduralCanvas::Circle(Vec2 c, float r) {
  return [=](Vec2 p) { return Len(p - c) - r; };
}

ProceduralCanvas::Sdf ProceduralCanvas::Ring(Vec2 c, float r, float width) {
  return [=](Vec2 p) { return std::fabs(Len(p - c) - r) - width * 0.5f; };
}

ProceduralCanvas::Sdf ProceduralCanvas::RoundRect(float x, float y, float w, float h, float radius) {
  Vec2 c{x + w * 0.5f, y + h * 0.5f};
  // The box is shrunk by the radius and the distance then reduced by it, which rounds the corners;
  // the radius must not exceed half the shorter side.
  Vec2 half{w * 0.5f - radius, h * 0.5f - radius};
  return [=](Vec2 p) {
    Vec2 q{std::fabs(p.x - c.x) - half.x, std::fabs(p.y - c.y) - half.y};
    Vec2 outside{std::max(q.x, 0.0f), std::max(q.y, 0.0f)};
    return Len(outside) + std::min(std::max(q.x, q.y), 0.0f) - radius;
  };
}

ProceduralCanvas::Sdf ProceduralCanvas::Capsule(Vec2 a, Vec2 b, float r) {
  return [=](Vec2 p) {
    Vec2 pa = p - a, ba = b - a;
    float denom = Dot(ba, ba);
    // Nearest place on the segment, 0 at a and 1 at b; equal ends leave a circle.
    float h = denom > 0 ? Clamp01(Dot(pa, ba) / denom) : 0;
    return Len(pa - ba * h) - r;
  };
}

// The list must not be empty, as v[0] is read at once, and neighbouring points must differ because
// the squared edge length is a divisor.
ProceduralCanvas::Sdf ProceduralCanvas::Polygon(std::vector<Vec2> v) {
  return [v = std::move(v)](Vec2 p) {
    // Distance to the nearest edge, signed by the crossing rule (works for any simple polygon).
    float d = Dot(p - v[0], p - v[0]);
    float s = 1;
    for (std::size_t i = 0, j = v.size() - 1; i < v.size(); j = i, ++i) {
      Vec2 e = v[j] - v[i], w = p - v[i];
      float h = Clamp01(Dot(w, e) / Dot(e, e));
      Vec2 b = w - e * h;
      d = std::min(d, Dot(b, b));
      bool c1 = p.y >= v[i].y, c2 = p.y < v[j].y, c3 = e.x * w.y > e.y * w.x;
      // Each edge crossed by a ray from p flips the sign, so the points may run either way round.
      if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) s = -s;
    }
    return s * std::sqrt(d);
  };
}

ProceduralCanvas::Sdf ProceduralCanvas::Arc(Vec2 c, float r, float width, float a0, float a1) {
  float r0 = a0 * kDeg2Rad, r1 = a1 * kDeg2Rad;
  return [=](Vec2 p) {
    Vec2 d = p - c;
    float ang = std::atan2(-d.y, d.x);  // counter-clockwise on screen
    auto within = [&](float a) {
      float span = r1 - r0;
      // The offset keeps fmod's input positive for ordinary angles, so the result wraps into one
      // turn: for an arc from 120 to 420, 0 becomes 240 and lies within the 300-degree span, while
      // 90 becomes 330 and does not.
      float t = std::fmod(a - r0 + 8 * 3.14159265f, 2 * 3.14159265f);
      return t <= span;
    };
    if (within(ang)) return std::fabs(Len(d) - r) - width * 0.5f;
    Vec2 e0{c.x + std::cos(r0) * r, c.y - std::sin(r0) * r}, e1{c.x + std::cos(r1) * r, c.y - std::sin(r1) * r};
    // Beyond the ends, the distance to the nearer end point gives round caps.
    return std::min(Len(p - e0), Len(p - e1)) - width * 0.5f;
  };
}

ProceduralCanvas::Sdf ProceduralCanvas::Union(Sdf a, Sdf b) {
  return [=](Vec2 p) { return std::min(a(p), b(p)); };
}

ProceduralCanvas::Sdf ProceduralCanvas::Subtract(Sdf a, Sdf b) {
  // Negating b swaps its inside and outside, so max keeps what is in a but not in b.
  return [=](Vec2 p) { return std::max(a(p), -b(p)); };
}

}  // namespace umb
