/*
 * Writes a block of cell words as text and reads it back into a list of placed cells. Positions
 * aren't stored: both directions rely on the same row-by-row order, and Decode recovers x and y
 * from a running cell counter. Decode appends to the caller's list and, on failure, cuts it back
 * to its former length.
 */
#include "level/tile_map_text.h"

#include "level/tile_data.h"

namespace umb {

std::string TileMapText::Encode(int x0, int x1, int y0, int y1, const WordAt& wordAt) {
  std::string out;
  static const char* hex = "0123456789ABCDEF";
  for (int y = y0; y <= y1; ++y) {
    for (int x = x0; x <= x1; ++x) {
      std::uint32_t w = wordAt(x, y);
      if (w == TileData::kEmptyWord) {
        out += '_';
        continue;
      }
      for (int shift = 28; shift >= 0; shift -= 4) out += hex[(w >> shift) & 15u];
    }
  }
  return out;
}

namespace {
int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}
bool Fail(std::string* error, const char* why) {
  if (error) *error = why;
  return false;
}
}  // namespace

bool TileMapText::Decode(const TileMapEntry& entry, const LevelLimits& limits, std::vector<TileCell>& cells,
                         std::string* error) {
  const std::string& data = entry.data;
  // Comes before the width check, so an entry without data succeeds even if its columns are
  // reversed.
  if (data.empty()) return true;
  long long width = static_cast<long long>(entry.x1) - entry.x0 + 1;
  if (width <= 0) return Fail(error, "tile data without columns");
  std::size_t start = cells.size();
  long long counter = 0;
  std::size_t i = 0;
  while (i < data.size()) {
    if (data[i] == '_') {
      ++counter;
      ++i;
    } else {
      std::uint32_t word = 0;
      // The last word may be cut short and its digits then fill the low end: "1F" reads as 0x1F.
      std::size_t end = i + 8 < data.size() ? i + 8 : data.size();
      for (; i < end; ++i) {
        int d = HexDigit(data[i]);
        if (d < 0) {
          cells.resize(start);
          return Fail(error, "tile data is not hexadecimal");
        }
        word = (word << 4) | static_cast<std::uint32_t>(d);
      }
      // With x0 = 2, x1 = 4 and y0 = 0, counter 4 lands on x = 3, y = 1.
      long long x = entry.x0 + counter % width;
      long long y = entry.y0 + counter / width;
      // Tested before the push, which also keeps y within int; the cell limit counts words added
      // by this call, not "_" cells.
      if (y > limits.maxTileCoord || cells.size() - start >= limits.maxTileCells) {
        cells.resize(start);
        return Fail(error, "tile data past the level limits");
      }
      cells.push_back({static_cast<int>(x), static_cast<int>(y), word});
      ++counter;
    }
  }
  return true;
}

}  // namespace umb
