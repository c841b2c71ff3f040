#pragma once
// The cell grid shared by the visibility index and the view watch: the same cells, keys and span limit.
#include <algorithm>
#include <cmath>
#include <cstdint>

namespace umb::grid_cells {

inline constexpr float kCellSize = 4.0f;  ///< world units
// Larger than this many cells a side, a renderer is looked at in every pass instead.
inline constexpr int kMaxSpan = 16;

// Cells are looked up by one key.
inline std::int64_t Key(int x, int y) { return (static_cast<std::int64_t>(x) << 32) ^ static_cast<std::uint32_t>(y); }

// Monotonic in v, so bounds that meet a box always share a cell with it.
inline int CellOf(float v) {
  float c = std::floor(v / kCellSize);
  return static_cast<int>(std::clamp(c, -1.0e9f, 1.0e9f));
}

}  // namespace umb::grid_cells
