#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "level/level_document.h"

namespace umb {

/// The "data" text of a tilemap entry: cells of x0..x1 × y0..y1 row by row from y0, "_" for an empty cell,
/// otherwise the word as eight uppercase hex digits.
class TileMapText {
 public:
  using WordAt = std::function<std::uint32_t(int x, int y)>;
  static std::string Encode(int x0, int x1, int y0, int y1, const WordAt& wordAt);
  /// Walks "data" with a cell counter. A word may be shorter than eight digits only at the end of the text.
  /// Fails on a non-hex digit, on data with no columns to place it in, and on cells past the limits.
  static bool Decode(const TileMapEntry& entry, const LevelLimits& limits, std::vector<TileCell>& cells,
                     std::string* error = nullptr);
};

}  // namespace umb
