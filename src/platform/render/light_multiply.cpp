#include "platform/render/light_multiply.h"

#include <algorithm>
#include <cmath>
#include <utility>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace umb {

namespace {

// One row: the light between two stretched map rows (in sixteenths) multiplies the pixel bytes.
void MultiplyRow(std::uint8_t* __restrict px, const std::uint16_t* __restrict above,
                 const std::uint16_t* __restrict below, std::uint16_t wa, std::uint16_t wb, int n) {
  for (int i = 0; i < n; ++i) {
    std::uint16_t sum = static_cast<std::uint16_t>(static_cast<std::uint16_t>(above[i] * wa) +
                                                   static_cast<std::uint16_t>(below[i] * wb));
    std::uint16_t light = static_cast<std::uint16_t>(sum >> 8);
    std::uint16_t x = static_cast<std::uint16_t>(px[i] * light);
    px[i] = static_cast<std::uint8_t>(static_cast<std::uint16_t>(x + 1 + (x >> 8)) >> 8);  // x / 255, exactly
  }
}

#if defined(__x86_64__) && defined(__GNUC__)
// The same row with twice the width of lanes, where the processor has them.
__attribute__((target("avx2"))) void MultiplyRowAvx2(std::uint8_t* __restrict px, const std::uint16_t* __restrict above,
                                                     const std::uint16_t* __restrict below, std::uint16_t wa,
                                                     std::uint16_t wb, int n) {
  for (int i = 0; i < n; ++i) {
    std::uint16_t sum = static_cast<std::uint16_t>(static_cast<std::uint16_t>(above[i] * wa) +
                                                   static_cast<std::uint16_t>(below[i] * wb));
    std::uint16_t light = static_cast<std::uint16_t>(sum >> 8);
    std::uint16_t x = static_cast<std::uint16_t>(px[i] * light);
    px[i] = static_cast<std::uint8_t>(static_cast<std::uint16_t>(x + 1 + (x >> 8)) >> 8);
  }
}
#define UMB_LIGHT_AVX2 1
#endif

// Where a pixel centre falls on the map: the lower map pixel and the sixteenths towards the next.
int Sixteenths(float pos, int count, int& lo) {
  lo = static_cast<int>(std::floor(pos));
  int f = static_cast<int>(std::lround((pos - lo) * 16));
  if (f == 16) ++lo, f = 0;
  if (lo < 0) lo = 0, f = 0;
  if (lo >= count - 1) lo = count - 1, f = 0;
  return f;
}

PixelRect Intersect(const PixelRect& a, const PixelRect& b) {
  int x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
  int x1 = std::min(a.x + a.w, b.x + b.w), y1 = std::min(a.y + a.h, b.y + b.h);
  return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

}  // namespace

void LightMultiply::Apply(const Target& t, const std::uint8_t* map, Vec2i size, const PixelRect& dst,
                          const PixelRect& clip) {
  if (size.x <= 0 || size.y <= 0 || dst.w <= 0 || dst.h <= 0) return;
  PixelRect out = Intersect(Intersect(dst, clip), {0, 0, t.width, t.height});
  if (out.w <= 0 || out.h <= 0) return;
  const int n = out.w * 4;
  _x0.resize(static_cast<std::size_t>(out.w));
  _fx.resize(static_cast<std::size_t>(out.w));
  _weights.resize(static_cast<std::size_t>(out.w) * 8);
  for (int i = 0; i < out.w; ++i) {
    int f = Sixteenths((out.x + i - dst.x + 0.5f) * size.x / dst.w - 0.5f, size.x, _x0[static_cast<std::size_t>(i)]);
    _fx[static_cast<std::size_t>(i)] = f;
    for (int b = 0; b < 4; ++b) {
      _weights[static_cast<std::size_t>(i) * 8 + b] = static_cast<std::uint16_t>(16 - f);
      _weights[static_cast<std::size_t>(i) * 8 + 4 + b] = static_cast<std::uint16_t>(f);
    }
  }
  _above.resize(static_cast<std::size_t>(n));
  _below.resize(static_cast<std::size_t>(n));
  auto stretchRow = [&](int row, std::vector<std::uint16_t>& into) {
    const std::uint8_t* src = map + static_cast<std::size_t>(row) * size.x * 4;
    std::uint16_t* o = into.data();
    int i = 0;
#if defined(__SSE2__)
    // Two pixels at a time: each reads its map pixel and the next as one 8-byte load (a weight of 0 for the next
    // where it falls on a map pixel), so only the map's last pixel, whose next lies outside, is left to the loop
    // below.
    const __m128i zero = _mm_setzero_si128();
    for (; i + 2 <= out.w && _x0[static_cast<std::size_t>(i) + 1] < size.x - 1; i += 2) {
      const std::uint8_t* p0 = src + _x0[static_cast<std::size_t>(i)] * 4;
      const std::uint8_t* p1 = src + _x0[static_cast<std::size_t>(i) + 1] * 4;
      __m128i a = _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(p0)), zero);
      __m128i b = _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(p1)), zero);
      a = _mm_mullo_epi16(a, _mm_loadu_si128(reinterpret_cast<const __m128i*>(&_weights[static_cast<std::size_t>(i) * 8])));
      b = _mm_mullo_epi16(
          b, _mm_loadu_si128(reinterpret_cast<const __m128i*>(&_weights[static_cast<std::size_t>(i + 1) * 8])));
      __m128i sum = _mm_add_epi16(_mm_unpacklo_epi64(a, b), _mm_unpackhi_epi64(a, b));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(o + static_cast<std::size_t>(i) * 4), sum);
    }
#endif
    for (; i < out.w; ++i) {
      int lo = _x0[static_cast<std::size_t>(i)], f = _fx[static_cast<std::size_t>(i)];
      const std::uint8_t* p = src + lo * 4;
      const std::uint8_t* q = src + (lo + (f > 0 ? 1 : 0)) * 4;
      for (int b = 0; b < 4; ++b) o[i * 4 + b] = static_cast<std::uint16_t>(p[b] * (16 - f) + q[b] * f);
    }
    // Bytes that are not colour are multiplied by a full light, which leaves them as they are.
    for (int b = 0; b < 4; ++b)
      if (!t.colourByte[b])
        for (int i = 0; i < out.w; ++i) o[i * 4 + b] = 255 * 16;
  };
  // Each map row is stretched once: the two in use move down together.
  int above = -1, below = -1;
  for (int j = 0; j < out.h; ++j) {
    int lo = 0;
    int f = Sixteenths((out.y + j - dst.y + 0.5f) * size.y / dst.h - 0.5f, size.y, lo);
    int hi = lo + (f > 0 ? 1 : 0);
    if (lo != above) {
      if (lo == below) std::swap(_above, _below), std::swap(above, below);
      else stretchRow(lo, _above), above = lo;
    }
    if (hi != below) stretchRow(hi, _below), below = hi;
    std::uint8_t* px = t.pixels + static_cast<std::size_t>(out.y + j) * t.pitch + static_cast<std::size_t>(out.x) * 4;
#ifdef UMB_LIGHT_AVX2
    static const bool avx2 = __builtin_cpu_supports("avx2");
    if (avx2) {
      MultiplyRowAvx2(px, _above.data(), _below.data(), static_cast<std::uint16_t>(16 - f),
                      static_cast<std::uint16_t>(f), n);
      continue;
    }
#endif
    MultiplyRow(px, _above.data(), _below.data(), static_cast<std::uint16_t>(16 - f), static_cast<std::uint16_t>(f), n);
  }
}

}  // namespace umb
