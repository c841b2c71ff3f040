#pragma once
#include <cstdint>
#include <vector>

#include "platform/render/light_multiply.h"

namespace umb {

/// A 4-byte target in memory and where each channel sits in a pixel.
struct PixelTarget {
  std::uint8_t* pixels = nullptr;
  int pitch = 0;
  int width = 0, height = 0;
  int byteOf[3] = {2, 1, 0};  ///< byte of red, green and blue within a pixel
  int alphaByte = 3;          ///< byte of alpha, or -1 when the target keeps none
  PixelRect clip;             ///< drawing stays inside this (and the target)
};

/// A picture already at the size it is drawn at: rows packed, bytes R G B A, straight alpha.
struct PixelPicture {
  const std::uint8_t* rgba = nullptr;
  int width = 0, height = 0;
  /// Optional (TurnedCopy::Occupancy): which blocks of texels a sample may find anything in.
  const std::uint8_t* blocks = nullptr;
};

/// The additive turned copy of SDL's software renderer, done in place. SDL scales the picture to its drawn size,
/// builds a new surface holding it turned (bilinear in 16.16 fixed point, sampled at pixel centres about the
/// pivot) and adds that surface to the target, tinted; rebuilding the surface on every copy is most of its cost.
/// Here each target pixel samples the scaled picture with the same arithmetic and adds at once, so the pixels
/// are SDL's own; samples that are clear add nothing and are skipped.
class TurnedCopy {
 public:
  /// Adds `picture`, its top left at (`x`, `y`), turned by `angle` degrees clockwise on screen about `pivot`
  /// (pixels from that top left), mirrored first when asked, tinted by `tint` (R G B A, 255 = none).
  static void Add(const PixelTarget& target, const PixelPicture& picture, int x, int y, double angle, float pivotX,
                  float pivotY, bool flipX, bool flipY, const std::uint8_t tint[4]);
  /// Adds `picture` with its top left at (`x`, `y`), mirrored as asked, tinted: SDL's additive copy of whole half
  /// turns and mirrors, which it makes by moving texels.
  static void AddMirrored(const PixelTarget& target, const PixelPicture& picture, int x, int y, bool mirrorX,
                          bool mirrorY, const std::uint8_t tint[4]);
  /// What SDL's additive copy adds for each texel of `picture` under `tint`, in the target's byte order (the byte
  /// that is not colour stays 0), mirrored as asked: the blend done once for a picture drawn again and again.
  static std::vector<std::uint32_t> Prepare(const PixelPicture& picture, bool mirrorX, bool mirrorY,
                                            const std::uint8_t tint[4], const int byteOf[3]);
  /// Adds a prepared picture (`w` × `h`) with its top left at (`x`, `y`): a saturating add per byte.
  static void AddPrepared(const PixelTarget& target, const std::uint32_t* added, int w, int h, int x, int y);
  /// Blends `picture` (straight alpha) with its top left at (`x`, `y`), tinted, as SDL's software renderer blends
  /// an upright copy of a picture with its own alpha: the exact blend of its per-pixel alpha blitter when there is
  /// no tint, of its general blitter when there is one.
  static void Blend(const PixelTarget& target, const PixelPicture& picture, int x, int y, const std::uint8_t tint[4]);
  /// Side of the blocks of TurnedCopy::Occupancy, as a shift.
  static constexpr int kBlockShift = 3;
  /// One byte per block of texels: 1 where a sample whose top-left texel lies in the block may meet a texel that is
  /// not clear (the block and the texels just right of and below it), so clear stretches are skipped unread.
  static std::vector<std::uint8_t> Occupancy(const PixelPicture& picture);
  /// The rectangle SDL gives the turned picture, relative to its top left (angles that are not whole quarter turns).
  static PixelRect Bounds(int w, int h, double angle, float pivotX, float pivotY);
};

}  // namespace umb
