/*
 * Turns the points into a polyline once, in the constructor, along with the running distance to
 * each sample. Each step then only looks up the segment for its progress and interpolates along
 * it.
 */
#include "platform/tween/path_tween.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace umb {

// At u = 0 the terms leave p1 and at u = 1 they leave p2, so neighbouring segments join.
Vec3 PathTween::CatmullRom(Vec3 p0, Vec3 p1, Vec3 p2, Vec3 p3, float u) {
  float u2 = u * u, u3 = u2 * u;
  return (p1 * 2.0f + (p2 - p0) * u + (p0 * 2.0f - p1 * 5.0f + p2 * 4.0f - p3) * u2 +
          (-p0 + p1 * 3.0f - p2 * 3.0f + p3) * u3) *
         0.5f;
}

PathTween::PathTween(Setter setter, std::vector<Vec3> points, float duration, PathType type, bool constantSpeed)
    : Tween(duration), _setter(std::move(setter)), _constantSpeed(constantSpeed) {
  if (points.empty()) throw std::invalid_argument("path tween needs at least one point");
  _curved = points.size() > 2 && type != PathType::Linear;
  if (!_curved) {
    _samples = points;
  } else {
    // The end points are repeated as their own outer controls, so the curve starts and ends on them.
    size_t n = points.size();
    auto at = [&](long i) { return points[static_cast<size_t>(std::clamp<long>(i, 0, static_cast<long>(n) - 1))]; };
    for (size_t s = 0; s + 1 < n; ++s) {
      long i = static_cast<long>(s);
      for (int k = 0; k < kSubdivisions; ++k)
        _samples.push_back(CatmullRom(at(i - 1), at(i), at(i + 1), at(i + 2), static_cast<float>(k) / kSubdivisions));
    }
    // Each segment stops at k = 9, short of its end, so the last point is added here: 3 points
    // give 2 * 10 + 1 = 21 samples.
    _samples.push_back(points.back());
  }
  _cumulative.assign(_samples.size(), 0);
  for (size_t i = 1; i < _samples.size(); ++i)
    _cumulative[i] = _cumulative[i - 1] + (_samples[i] - _samples[i - 1]).Length();
}

Vec3 PathTween::PointAt(float p) const {
  if (_samples.size() == 1) return _samples[0];
  p = std::clamp(p, 0.0f, 1.0f);
  size_t segments = _samples.size() - 1;
  size_t i;
  float local;
  if (_constantSpeed && length() > 0) {
    float d = p * length();
    // Finds the first sample beyond d; the segment starts one before it. With distances {0, 1, 3}
    // and p = 0.5, d is 1.5, i is 1 and local is 0.25. At p = 1 no sample lies beyond, hence the
    // cap at the last segment.
    auto it = std::upper_bound(_cumulative.begin(), _cumulative.end(), d);
    i = std::min(static_cast<size_t>(std::max<long>(0, (it - _cumulative.begin()) - 1)), segments - 1);
    float segLen = _cumulative[i + 1] - _cumulative[i];
    local = segLen > 0 ? (d - _cumulative[i]) / segLen : 0;
  } else {
    float x = p * static_cast<float>(segments);
    // At p = 1, x equals `segments`; the cap keeps i + 1 in range and local becomes 1.
    i = std::min(static_cast<size_t>(x), segments - 1);
    local = x - static_cast<float>(i);
  }
  return _samples[i] + (_samples[i + 1] - _samples[i]) * std::clamp(local, 0.0f, 1.0f);
}

void PathTween::Apply(float p) {
  // Overshooting eases would leave the path; they hold at its ends instead.
  if (_setter) _setter(PointAt(p));
}

}  // namespace umb
