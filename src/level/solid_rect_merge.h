#pragma once
#include <functional>
#include <vector>

#include "level/level_extents.h"

namespace umb {

/// Greedy merge of solid cells into rectangles, the shapes wall colliders are made of. Rows are scanned from the
/// bottom, each row left to right; a run grows right, then upward while the next row is solid and unmarked across
/// the run and has no solid cell just outside either end of it.
class SolidRectMerge {
 public:
  using IsSolid = std::function<bool(int x, int y)>;
  static std::vector<CellRect> Merge(const CellRect& area, const IsSolid& isSolid);
};

}  // namespace umb
