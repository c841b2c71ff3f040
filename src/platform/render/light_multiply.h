#pragma once
#include <cstdint>
#include <vector>

#include "platform/engine/math_types.h"

namespace umb {

/// A rectangle of whole pixels.
struct PixelRect {
  int x = 0, y = 0, w = 0, h = 0;
};

/// The darkness step in one pass: every pixel of a 4-byte target inside a rectangle is multiplied by a small
/// light map stretched over that rectangle (bilinear between pixel centres, floored). Where the map divides the
/// rectangle evenly (a quarter-size map), the result is exactly SDL's stretch followed by its multiply blend;
/// elsewhere positions fall on sixteenths of a map pixel. Values stay in 16 bits, so the inner loop runs
/// vectorised.
class LightMultiply {
 public:
  struct Target {
    std::uint8_t* pixels = nullptr;
    int pitch = 0;             ///< bytes from one row to the next
    int width = 0, height = 0;
    bool colourByte[4] = {true, true, true, false};  ///< bytes that are not colour keep their value
  };
  /// `map` holds `mapSize` pixels in the target's own byte order, rows packed. Only the part of `dst` inside
  /// `clip` (and the target) changes.
  void Apply(const Target& target, const std::uint8_t* map, Vec2i mapSize, const PixelRect& dst, const PixelRect& clip);

 private:
  std::vector<std::uint16_t> _above, _below;
  std::vector<int> _x0, _fx;
  std::vector<std::uint16_t> _weights;  // per pixel: the lower map pixel's weight four times, then the next's
};

}  // namespace umb
