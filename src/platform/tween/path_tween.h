#pragma once
#include <functional>
#include <vector>

#include "platform/engine/math_types.h"
#include "platform/tween/tween.h"

namespace umb {

/// Auto: straight segments for two points, Catmull-Rom through more.
enum class PathType { Auto, Linear, CatmullRom };

/// Moves a position through points. Curves are sampled with 10 subdivisions a segment; with constant speed
/// (the default) progress maps to distance along the sampled path, otherwise every subdivision takes equal time.
class PathTween : public Tween {
 public:
  using Setter = std::function<void(const Vec3&)>;
  static constexpr int kSubdivisions = 10;

  /// Throws std::invalid_argument for an empty point list.
  PathTween(Setter setter, std::vector<Vec3> points, float duration, PathType type = PathType::Auto,
            bool constantSpeed = true);

  /// The polyline actually followed (the points themselves for straight paths).
  const std::vector<Vec3>& samples() const { return _samples; }
  float length() const { return _cumulative.empty() ? 0 : _cumulative.back(); }
  bool isCurved() const { return _curved; }
  /// Position at progress p (clamped to 0..1).
  Vec3 PointAt(float p) const;

  /// Uniform Catmull-Rom between p1 and p2 at u in 0..1.
  static Vec3 CatmullRom(Vec3 p0, Vec3 p1, Vec3 p2, Vec3 p3, float u);

 protected:
  void Apply(float p) override;

 private:
  Setter _setter;
  bool _curved = false;
  bool _constantSpeed;
  std::vector<Vec3> _samples;
  std::vector<float> _cumulative;  // distance from the start to each sample
};

}  // namespace umb
