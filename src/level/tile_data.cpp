/*
 * Converts between packed cell words and their fields; since bit 28 is carried along, FromWord
 * followed by ToWord gives back the same 32 bits.
 */
#include "level/tile_data.h"

namespace umb {

TileData TileData::FromWord(std::uint32_t word) {
  TileData d;
  d.tileId = static_cast<std::uint16_t>(word & 0xFFFFu);
  d.brushId = static_cast<std::uint16_t>((word >> 16) & 0xFFFu);
  d.bit28 = (word >> 28) & 1u;
  d.rotated90 = (word & kRotateBit) != 0;
  d.flipX = (word & kFlipXBit) != 0;
  d.flipY = (word & kFlipYBit) != 0;
  return d;
}

std::uint32_t TileData::ToWord() const {
  std::uint32_t w = tileId | (static_cast<std::uint32_t>(brushId & 0xFFFu) << 16);
  if (bit28) w |= 1u << 28;
  if (rotated90) w |= kRotateBit;
  if (flipX) w |= kFlipXBit;
  if (flipY) w |= kFlipYBit;
  return w;
}

TileData TileData::FromWall(int tileId, bool flipX, bool flipY, int rotationDegrees) {
  int r = ((rotationDegrees % 360) + 360) % 360;
  // 180 is both flips and 270 is the rotate bit alone, so 90 needs both flips and the rotate bit.
  // An unflipped wall at -90 normalises to 270 and sets just the rotate bit.
  bool half = r == 90 || r == 180;
  TileData d;
  d.tileId = static_cast<std::uint16_t>(tileId);
  d.brushId = 0;
  d.flipX = flipX != half;
  d.flipY = flipY != half;
  d.rotated90 = r == 90 || r == 270;
  return d;
}

}  // namespace umb
