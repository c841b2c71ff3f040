/*
 * Turns outlines and discs into vertex and index lists for triangle drawing. A polyline becomes a
 * band of quads between paired vertices, and a disc becomes a fan around its centre. Both replace
 * what the output lists held, and leave them untouched when they return false. The circle's points
 * do not repeat the first one, so an outline made from them has to be drawn closed.
 */
#include "platform/render/shape_mesh.h"

#include <algorithm>
#include <cmath>

namespace umb {

namespace {
// Radius 10 gives 8, raised to 16; radius 50 gives 40; radius 200 gives 160, cut to 128.
int Segments(float radius) { return std::clamp(static_cast<int>(radius * 0.8f), 16, 128); }
}  // namespace

bool ShapeMesh::Polyline(const std::vector<Vec2>& pts, Rgba color, float width, bool closed, std::vector<Vertex2D>& v,
                         std::vector<int>& idx) {
  // Drop repeated points: they have no direction and would give a zero normal.
  std::vector<Vec2> p;
  for (const Vec2& q : pts)
    if (p.empty() || (q - p.back()).Length() > 1e-4f) p.push_back(q);
  if (closed && p.size() > 2 && (p.front() - p.back()).Length() <= 1e-4f) p.pop_back();
  if (p.size() < 2 || width <= 0) return false;
  const std::size_t n = p.size();
  const float half = width * 0.5f;
  auto normal = [](Vec2 a, Vec2 b) {
    Vec2 d = b - a;
    float len = d.Length();
    return Vec2{-d.y / len, d.x / len};
  };
  v.clear();
  idx.clear();
  // A closed line emits its first pair of vertices again at the end, so the last quad meets the
  // first.
  const std::size_t count = closed ? n + 1 : n;
  for (std::size_t k = 0; k < count; ++k) {
    std::size_t i = k % n;
    bool hasPrev = closed || i > 0, hasNext = closed || i + 1 < n;
    Vec2 nPrev = hasPrev ? normal(p[(i + n - 1) % n], p[i]) : Vec2{};
    Vec2 nNext = hasNext ? normal(p[i], p[(i + 1) % n]) : Vec2{};
    Vec2 off;
    if (!hasPrev) off = nNext * half;
    else if (!hasNext) off = nPrev * half;
    else {
      Vec2 m = nPrev + nNext;
      float ml = m.Length();
      // The line doubles straight back here, so the two normals cancel out and leave no mitre
      // direction.
      if (ml < 1e-4f) off = nNext * half;
      else {
        m = m / ml;
        // Dividing by this cosine keeps the band's width through the corner: at a right angle with
        // width 4, 2 / 0.707 gives about 2.83, under the limit of 8.
        float cosHalf = m.x * nNext.x + m.y * nNext.y;
        // Very sharp corners would throw the mitre far out; limit it to twice the width.
        float len = std::min(half / std::max(cosHalf, 1e-3f), width * 2);
        off = m * len;
      }
    }
    v.push_back({p[i] + off, color, {}});
    v.push_back({p[i] - off, color, {}});
  }
  for (std::size_t k = 0; k + 1 < count; ++k) {
    int a = static_cast<int>(2 * k);
    idx.insert(idx.end(), {a, a + 1, a + 2, a + 1, a + 3, a + 2});
  }
  return true;
}

std::vector<Vec2> ShapeMesh::CirclePoints(Vec2 c, float radius) {
  int seg = Segments(radius);
  std::vector<Vec2> pts;
  for (int i = 0; i < seg; ++i) {
    float a = 6.2831853f * i / seg;
    pts.push_back({c.x + std::cos(a) * radius, c.y + std::sin(a) * radius});
  }
  return pts;
}

bool ShapeMesh::Disc(Vec2 c, float radius, Rgba color, std::vector<Vertex2D>& v, std::vector<int>& idx) {
  if (radius <= 0) return false;
  int seg = Segments(radius);
  v.assign(1, {c, color, {}});
  idx.clear();
  // The last step repeats the first rim point to close the fan. Rim point i sits at index i + 1,
  // after the centre.
  for (int i = 0; i <= seg; ++i) {
    float a = 6.2831853f * i / seg;
    v.push_back({{c.x + std::cos(a) * radius, c.y + std::sin(a) * radius}, color, {}});
    if (i > 0) idx.insert(idx.end(), {0, i, i + 1});
  }
  return true;
}

}  // namespace umb
