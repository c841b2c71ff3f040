#pragma once
#include <vector>

#include "platform/engine/math_types.h"
#include "tools/levelc/level_source.h"

namespace umb {

/// How far the character is from where it should go, in cells: a breadth-first distance over the level's
/// open cells (walls and deadly cells are closed) from the route's cells in order and finally the goals.
/// Gravity and speed are ignored; it only ranks runs for the solver.
class ProgressField {
 public:
  explicit ProgressField(const LevelSource& src);

  /// Number of stages: route cells + 1 (the goals).
  int stages() const { return static_cast<int>(_dist.size()); }
  /// Distance of the world position from stage `stage`'s target (a large number when unreachable).
  int Distance(int stage, Vec2 world) const;
  /// The cell of a world position.
  static Vec2i CellOf(Vec2 world);
  static constexpr int kFar = 1 << 20;

 private:
  std::vector<int> Fill(const std::vector<Vec2i>& targets) const;
  int At(const std::vector<int>& d, int x, int y) const;
  int _w = 0, _h = 0;
  std::vector<bool> _open;
  std::vector<std::vector<int>> _dist;
};

}  // namespace umb
