/*
 * Stores a ghost's poses, one per frame, and turns them into compact text and back. Encode rounds
 * each value to a fixed grid, writes the differences from the previous pose as varints, adds a
 * visibility byte and compresses the result. Decode reverses these steps and returns nothing on
 * malformed data, so both must keep the same field order and units.
 */
#include "play/ghost_path.h"

#include <cmath>

#include "level/encode_utils.h"

namespace umb {
namespace {

constexpr char kMagic = 'G';
// Positions to 1/512 of a unit, angles to 1/8 degree, scales to 1/256: finer than a pixel at any zoom.
constexpr float kPosition = 512, kAngle = 8, kScale = 256;

std::int64_t Quantise(float v, float unit) { return static_cast<std::int64_t>(std::lround(v * unit)); }

void PutVarint(std::string& out, std::int64_t v) {
  // Zigzag mapping keeps small negative numbers short: 3 becomes 6 and -3 becomes 5. Then 7 bits
  // go out per byte, lowest first, so 300 becomes 600 and is written as 0xD8 0x04.
  auto z = static_cast<std::uint64_t>((v << 1) ^ (v >> 63));
  while (z >= 0x80) {
    out.push_back(static_cast<char>((z & 0x7f) | 0x80));
    z >>= 7;
  }
  out.push_back(static_cast<char>(z));
}

// Moves at past the bytes it reads, and fails when the input ends early or a tenth byte still asks
// for more.
bool GetVarint(std::string_view in, std::size_t& at, std::int64_t& v) {
  std::uint64_t z = 0;
  for (int shift = 0; shift < 64; shift += 7) {
    if (at >= in.size()) return false;
    auto b = static_cast<unsigned char>(in[at++]);
    z |= static_cast<std::uint64_t>(b & 0x7f) << shift;
    if (!(b & 0x80)) {
      v = static_cast<std::int64_t>(z >> 1) ^ -static_cast<std::int64_t>(z & 1);
      return true;
    }
  }
  return false;
}

}  // namespace

std::optional<GhostPose> GhostPath::At(std::int64_t frame) const {
  if (_poses.empty()) return std::nullopt;
  // Frames count from 1, so frame 1 is pose 0. Earlier frames also give the first pose, and frames
  // past the end hold the last.
  if (frame < 1) frame = 1;
  auto i = static_cast<std::size_t>(frame - 1);
  return _poses[std::min(i, _poses.size() - 1)];
}

std::string GhostPath::Encode() const {
  std::string packed(1, kMagic);
  PutVarint(packed, static_cast<std::int64_t>(_poses.size()));
  std::int64_t last[5] = {0, 0, 0, 0, 0};
  for (const GhostPose& p : _poses) {
    std::int64_t now[5] = {Quantise(p.x, kPosition), Quantise(p.y, kPosition), Quantise(p.angle, kAngle),
                           Quantise(p.scaleX, kScale), Quantise(p.scaleY, kScale)};
    for (int i = 0; i < 5; ++i) {
      // The difference is taken between rounded values, so rounding errors do not add up. x going
      // from 1.0 to 1.01 is 512 to 517, a step of 5 that fits one byte.
      PutVarint(packed, now[i] - last[i]);
      last[i] = now[i];
    }
    packed.push_back(p.visible ? 1 : 0);
  }
  return EncodeUtils::CompressionString(packed);
}

std::optional<GhostPath> GhostPath::Decode(std::string_view text) {
  std::string packed;
  // A pose packs into at most 5 varints of 10 bytes and a flag.
  if (!EncodeUtils::TryDecompressionString(text, packed, 4u << 20, 2 + 10 + kMaxFrames * 51)) return std::nullopt;
  if (packed.empty() || packed[0] != kMagic) return std::nullopt;
  std::size_t at = 1;
  std::int64_t count = 0;
  // The count is checked before reserve, so a damaged header cannot demand a huge allocation.
  if (!GetVarint(packed, at, count) || count < 0 || static_cast<std::size_t>(count) > kMaxFrames) return std::nullopt;
  GhostPath path;
  path._poses.reserve(static_cast<std::size_t>(count));
  std::int64_t last[5] = {0, 0, 0, 0, 0};
  for (std::int64_t n = 0; n < count; ++n) {
    for (auto& v : last) {
      std::int64_t d = 0;
      if (!GetVarint(packed, at, d)) return std::nullopt;
      v += d;
    }
    if (at >= packed.size()) return std::nullopt;
    GhostPose p;
    p.x = static_cast<float>(last[0]) / kPosition;
    p.y = static_cast<float>(last[1]) / kPosition;
    p.angle = static_cast<float>(last[2]) / kAngle;
    p.scaleX = static_cast<float>(last[3]) / kScale;
    p.scaleY = static_cast<float>(last[4]) / kScale;
    p.visible = packed[at++] != 0;
    path._poses.push_back(p);
  }
  // Leftover bytes mean the count and the content disagree, so the whole path is rejected.
  if (at != packed.size()) return std::nullopt;
  return path;
}

}  // namespace umb
