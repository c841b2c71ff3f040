#pragma once
#include <cstdint>

namespace umb {

/// The 32-bit word a tilemap keeps per cell: tile id (bits 0-15, 65535 = none), brush id (16-27),
/// bit 29 quarter turn, bit 30 horizontal flip, bit 31 vertical flip. All bits set is an empty cell.
struct TileData {
  static constexpr std::uint32_t kEmptyWord = 0xFFFFFFFFu;
  static constexpr std::uint16_t kNoTile = 0xFFFF;
  static constexpr std::uint32_t kRotateBit = 1u << 29;
  static constexpr std::uint32_t kFlipXBit = 1u << 30;
  static constexpr std::uint32_t kFlipYBit = 1u << 31;

  std::uint16_t tileId = kNoTile;
  std::uint16_t brushId = 0;  // 12 bits
  bool bit28 = false;
  bool rotated90 = false;
  bool flipX = false;
  bool flipY = false;

  static TileData FromWord(std::uint32_t word);
  std::uint32_t ToWord() const;
  bool IsEmpty() const { return tileId == kNoTile; }

  /// A wall of `tileId` placed with the editor's flips and a rotation of 0, 90, 180 or 270 degrees:
  /// half turns become both flips, quarter turns the rotate bit.
  static TileData FromWall(int tileId, bool flipX, bool flipY, int rotationDegrees);
  bool operator==(const TileData&) const = default;
};

}  // namespace umb
