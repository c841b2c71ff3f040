/*
 * Draws RGBA pictures into a 4-byte-per-pixel target on the CPU: added with a turn, added with
 * mirrors only, added from precomputed texels, or blended by alpha. Each drawing call clips its
 * rectangle first, so the pixel loops need no target checks. The turned copy works backwards,
 * stepping a 16.16 sample position through the picture for each target pixel and skipping blocks
 * that Occupancy left at 0. Prepare bakes tint, mirroring and byte order into words that
 * AddPrepared only has to add. The vector paths repeat the plain loops' rounding, so a change to
 * one must reach the other.
 */
#include "platform/render/turned_copy.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
// Only AddRowSse41 is compiled for SSE4.1, through its target attribute; the rest keeps the
// build's own baseline, so Add has to ask the CPU before calling it.
#define UMB_TURNED_SSE41 1
#endif

namespace umb {

namespace {
constexpr double kPi = 3.14159265358979323846;

// SDL's additive blend of one texel: tint, then colour times alpha, then a saturating add.
inline void AddTexel(std::uint8_t* out, const int byteOf[3], int r, int g, int b, int a, const std::uint8_t tint[4]) {
  // Each product is divided and truncated on its own, and joining the steps would change pixels: a
  // channel of 3 under a tint of 150 becomes 1, and alpha 254 then takes it to 0, while one
  // combined division would give 1.
  a = a * tint[3] / 255;
  int c[3] = {r * tint[0] / 255, g * tint[1] / 255, b * tint[2] / 255};
  for (int k = 0; k < 3; ++k) {
    int v = a < 255 ? c[k] * a / 255 : c[k];
    std::uint8_t& o = out[byteOf[k]];
    o = static_cast<std::uint8_t>(std::min(255, o + v));
  }
}

// Asks for the target's pixels a few rows ahead: copies touch short pieces of many rows of a frame far larger
// than the caches, and without this they wait on every row.
inline void PrefetchRows(const PixelTarget& t, int row, int bottom, int left, int right) {
#if defined(__SSE2__)
  for (int ahead = row + 2; ahead < std::min(row + 4, bottom); ++ahead) {
    const char* p = reinterpret_cast<const char*>(t.pixels) + static_cast<std::size_t>(ahead) * t.pitch;
    for (int x = left * 4 & ~63; x < right * 4; x += 64) _mm_prefetch(p + x, _MM_HINT_T0);
  }
#else
  (void)t, (void)row, (void)bottom, (void)left, (void)right;
#endif
}

// Narrows [from, to) to the steps k where start + k * step may lie within [lo, hi].
void Narrow(int start, int step, double lo, double hi, int& from, int& to) {
  // A position that does not move is in range for every step or for none; setting to equal to from
  // empties the range.
  if (step == 0) {
    if (start < lo || start > hi) to = from;
    return;
  }
  double k0 = (lo - start) / step, k1 = (hi - start) / step;
  if (k0 > k1) std::swap(k0, k1);
  // Rounding outwards plus a spare step may keep too much but not too little. From -3.0 in steps
  // of 1.0 with limits -1.0 and 11.0, k runs from 2 to 14 and the range allowed is 1 up to, not
  // including, 16. The clamps hold a far negative start and a far positive end within int when the
  // step is tiny.
  from = std::max(from, static_cast<int>(std::max(-1e9, std::floor(k0))) - 1);
  to = std::min(to, static_cast<int>(std::min(1e9, std::ceil(k1))) + 2);
}

#ifdef UMB_TURNED_SSE41
// The same sampling and blend as the plain loop in TurnedCopy::Add, the four channels side by side.
__attribute__((target("sse4.1"))) void AddRowSse41(std::uint8_t* out, const std::uint32_t* src, int width,
                                                   const std::uint8_t* blocks, int sw, int sh, int sdx, int sdy,
                                                   int icos, int isin, int n, bool flipX, bool flipY,
                                                   const std::uint8_t tint[4], const int byteOf[3]) {
  const int blocksPerRow = ((width - 1) >> TurnedCopy::kBlockShift) + 1;
  const __m128i m255 = _mm_set1_epi32(0xff), magic = _mm_set1_epi32(0x8081);
  const __m128i tintv = _mm_setr_epi32(tint[0], tint[1], tint[2], tint[3]);
  // Lane k's low byte to the target byte of channel k; alpha's lane goes nowhere.
  alignas(16) std::int8_t order[16];
  // A control byte with its top bit set makes the shuffle write 0, so bytes given no colour below
  // add nothing. With byteOf {2, 1, 0} the order begins 8, 4, 0, -128.
  std::memset(order, -128, sizeof order);
  for (int k = 0; k < 3; ++k) order[byteOf[k]] = static_cast<std::int8_t>(4 * k);
  const __m128i toTarget = _mm_load_si128(reinterpret_cast<const __m128i*>(order));
  // The advance sits in the loop header so that a skipped sample still moves the position and the
  // output on together.
  for (int k = 0; k < n; ++k, sdx += icos, sdy += isin, out += 4) {
    int dx = sdx >> 16, dy = sdy >> 16;
    // Mirroring the top-left index shifts which columns pass the test below: with sw of 7, an
    // unmirrored 7 becomes 0 and is taken, while 0 becomes 7 and is refused.
    if (flipX) dx = sw - dx;
    if (flipY) dy = sh - dy;
    // Stops one short of the last column and row, because the right and lower neighbours are read
    // as well.
    if (dx < 0 || dy < 0 || dx >= sw || dy >= sh) continue;
    if (blocks && !blocks[(dy >> TurnedCopy::kBlockShift) * blocksPerRow + (dx >> TurnedCopy::kBlockShift)]) continue;
    const std::uint32_t* at = src + static_cast<std::size_t>(dy) * width + dx;
    std::uint32_t q00 = at[0], q01 = at[1], q10 = at[width], q11 = at[width + 1];
    if ((q00 | q01 | q10 | q11) == 0) continue;
    if (flipX) std::swap(q00, q01), std::swap(q10, q11);
    if (flipY) std::swap(q00, q10), std::swap(q01, q11);
    const __m128i ex = _mm_set1_epi32(sdx & 0xffff), ey = _mm_set1_epi32(sdy & 0xffff);
    const __m128i c00 = _mm_cvtepu8_epi32(_mm_cvtsi32_si128(static_cast<int>(q00)));
    const __m128i c01 = _mm_cvtepu8_epi32(_mm_cvtsi32_si128(static_cast<int>(q01)));
    const __m128i c10 = _mm_cvtepu8_epi32(_mm_cvtsi32_si128(static_cast<int>(q10)));
    const __m128i c11 = _mm_cvtepu8_epi32(_mm_cvtsi32_si128(static_cast<int>(q11)));
    // The shift has to be arithmetic to round falling values down as the plain loop does: from 20
    // to 10 at a weight of 1, -10 >> 16 is -1 and the result 19.
    __m128i t1 = _mm_and_si128(
        _mm_add_epi32(_mm_srai_epi32(_mm_mullo_epi32(_mm_sub_epi32(c01, c00), ex), 16), c00), m255);
    __m128i t2 = _mm_and_si128(
        _mm_add_epi32(_mm_srai_epi32(_mm_mullo_epi32(_mm_sub_epi32(c11, c10), ex), 16), c10), m255);
    __m128i c = _mm_and_si128(_mm_add_epi32(_mm_srai_epi32(_mm_mullo_epi32(_mm_sub_epi32(t2, t1), ey), 16), t1), m255);
    // x * 0x8081 >> 23 is x / 255 for every x below 65536.
    __m128i v = _mm_srli_epi32(_mm_mullo_epi32(_mm_mullo_epi32(c, tintv), magic), 23);
    const int a = _mm_extract_epi32(v, 3);
    if (a == 0) continue;
    if (a < 255) v = _mm_srli_epi32(_mm_mullo_epi32(_mm_mullo_epi32(v, _mm_set1_epi32(a)), magic), 23);
    __m128i add = _mm_shuffle_epi8(v, toTarget);
    std::uint32_t px;
    std::memcpy(&px, out, 4);
    px = static_cast<std::uint32_t>(_mm_cvtsi128_si32(_mm_adds_epu8(_mm_cvtsi32_si128(static_cast<int>(px)), add)));
    std::memcpy(out, &px, 4);
  }
}
#endif

#if defined(__SSE2__)
// TurnedCopy::Blend two pixels at a time, in 16-bit lanes, for targets stored B G R and alpha (or nothing) in
// their bytes. The same results: untinted, (s a + d (256 - a)) >> 8 is the blitter's d + ((s - d) a >> 8) and
// stays below 65536 (an opaque texel weighs 256, a copy); tinted, x / 255 is (x + 1 + (x >> 8)) >> 8 for x below
// 65280, and multiplying by an alpha of 255 then dividing by 255 changes nothing. Returns the pixels done.
int BlendPairs(std::uint8_t* out, const std::uint8_t* in, int pairs, const std::uint8_t tint[4], bool tinted,
               bool keepAlpha) {
  const __m128i zero = _mm_setzero_si128();
  const __m128i alphaLanes = _mm_setr_epi16(0, 0, 0, -1, 0, 0, 0, -1);
  const __m128i full = _mm_set1_epi16(255), one = _mm_set1_epi16(1), w256 = _mm_set1_epi16(256);
  const __m128i tintv = _mm_setr_epi16(tint[2], tint[1], tint[0], tint[3], tint[2], tint[1], tint[0], tint[3]);
  auto div255 = [&](__m128i x) { return _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(x, one), _mm_srli_epi16(x, 8)), 8); };
  for (int i = 0; i < pairs; ++i, in += 8, out += 8) {
    __m128i src = _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(in)), zero);
    // R G B A to the target's B G R A.
    src = _mm_shufflehi_epi16(_mm_shufflelo_epi16(src, _MM_SHUFFLE(3, 0, 1, 2)), _MM_SHUFFLE(3, 0, 1, 2));
    __m128i dst = _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(out)), zero);
    __m128i res;
    if (!tinted) {
      __m128i a = _mm_shufflehi_epi16(_mm_shufflelo_epi16(src, _MM_SHUFFLE(3, 3, 3, 3)), _MM_SHUFFLE(3, 3, 3, 3));
      // The comparison yields -1 where alpha is 255, so subtracting it gives a weight of 256 there
      // and leaves 254 and below as they are.
      __m128i wa = _mm_sub_epi16(a, _mm_cmpeq_epi16(a, full));
      // With source 200, target 100 and alpha 128 this is (25600 + 12800) >> 8 = 150, as in the
      // plain loop, without needing a negative difference in unsigned lanes.
      __m128i col = _mm_srli_epi16(
          _mm_add_epi16(_mm_mullo_epi16(src, wa), _mm_mullo_epi16(dst, _mm_sub_epi16(w256, wa))), 8);
      // Alpha: a clear texel leaves it, any other adds (255 - a) d >> 8 to its own.
      __m128i alt = _mm_add_epi16(a, _mm_srli_epi16(_mm_mullo_epi16(_mm_sub_epi16(full, a), dst), 8));
      // Without this mask a clear texel would wear the target's alpha down: 200 * 255 >> 8 is 199.
      __m128i clear = _mm_cmpeq_epi16(a, zero);
      __m128i alpha = _mm_or_si128(_mm_and_si128(clear, dst), _mm_andnot_si128(clear, alt));
      if (!keepAlpha) alpha = dst;
      res = _mm_or_si128(_mm_andnot_si128(alphaLanes, col), _mm_and_si128(alphaLanes, alpha));
    } else {
      __m128i sv = div255(_mm_mullo_epi16(src, tintv));  // tinted colour, and alpha in its lane
      __m128i sa = _mm_shufflehi_epi16(_mm_shufflelo_epi16(sv, _MM_SHUFFLE(3, 3, 3, 3)), _MM_SHUFFLE(3, 3, 3, 3));
      // Alpha goes in as it is; run through the product with the colours it would be multiplied by
      // itself.
      __m128i pre = _mm_or_si128(_mm_andnot_si128(alphaLanes, div255(_mm_mullo_epi16(sv, sa))),
                                 _mm_and_si128(alphaLanes, sa));
      __m128i over = _mm_add_epi16(pre, div255(_mm_mullo_epi16(_mm_sub_epi16(full, sa), dst)));
      res = keepAlpha ? over : _mm_or_si128(_mm_andnot_si128(alphaLanes, over), _mm_and_si128(alphaLanes, dst));
    }
    _mm_storel_epi64(reinterpret_cast<__m128i*>(out), _mm_packus_epi16(res, res));
  }
  return pairs * 2;
}
#endif

}  // namespace

// Turns the picture's four corner pixel centres about the pivot and rounds their extent outwards.
// A 10 by 10 picture turned 45 degrees about (5, 5) has corners 6.36 from the pivot, so each axis
// runs from floor(-1.36) = -2 to ceil(11.36) = 12, a side of 14.
PixelRect TurnedCopy::Bounds(int w, int h, double angle, float pivotX, float pivotY) {
  double rad = angle * (kPi / 180.0), sn = std::sin(rad), cs = std::cos(rad);
  // The picture's corner pixel centres turned about the pivot.
  double xs[2] = {0.5 - pivotX, w - 0.5 - pivotX}, ys[2] = {0.5 - pivotY, h - 0.5 - pivotY};
  double minX = 1e30, maxX = -1e30, minY = 1e30, maxY = -1e30;
  for (double px : xs)
    for (double py : ys) {
      double tx = px * cs - py * sn, ty = px * sn + py * cs;
      minX = std::min(minX, tx), maxX = std::max(maxX, tx);
      minY = std::min(minY, ty), maxY = std::max(maxY, ty);
    }
  int x0 = static_cast<int>(std::floor(pivotX + minX)), x1 = static_cast<int>(std::ceil(pivotX + maxX));
  int y0 = static_cast<int>(std::floor(pivotY + minY)), y1 = static_cast<int>(std::ceil(pivotY + maxY));
  return {x0, y0, x1 - x0, y1 - y0};
}

// Walks the rectangle from Bounds row by row, turns each row's first pixel centre back into the
// picture in 16.16, then steps along the row by icos and isin.
void TurnedCopy::Add(const PixelTarget& t, const PixelPicture& p, int x, int y, double angle, float pivotX,
                     float pivotY, bool flipX, bool flipY, const std::uint8_t tint[4]) {
  if (p.width < 2 || p.height < 2) return;
  PixelRect b = Bounds(p.width, p.height, angle, pivotX, pivotY);
  double rad = angle * (kPi / 180.0);
  // SDL turns the other way round internally, sampling the picture from each target pixel.
  const int isin = static_cast<int>(-std::sin(rad) * 65536.0), icos = static_cast<int>(std::cos(rad) * 65536.0);
  const int cx = static_cast<int>(pivotX * 65536.0), cy = static_cast<int>(pivotY * 65536.0);
  // Takes a pixel centre back to a texel index: unturned about (0, 0), the first pixel has sx 0.5,
  // and 32768 - 32768 leaves sample 0.
  const int half = 1 << 15;
  const int sw = p.width - 1, sh = p.height - 1;
  const int blocksPerRow = ((p.width - 1) >> kBlockShift) + 1;
  // The part of the turned surface that lands inside the clip and the target.
  int left = std::max({x + b.x, t.clip.x, 0}), top = std::max({y + b.y, t.clip.y, 0});
  int right = std::min({x + b.x + b.w, t.clip.x + t.clip.w, t.width});
  int bottom = std::min({y + b.y + b.h, t.clip.y + t.clip.h, t.height});
  if (left >= right || top >= bottom) return;
  // On a little-endian machine red is the low byte of each word and alpha the top one, which the
  // shifts below count on.
  const std::uint32_t* src = reinterpret_cast<const std::uint32_t*>(p.rgba);
#ifdef UMB_TURNED_SSE41
  static const bool simd = __builtin_cpu_supports("sse4.1");
#endif
  for (int ty = top; ty < bottom; ++ty) {
    int row = ty - (y + b.y);
    // Measured from the rectangle's own first column, not the clipped one, so clipping cannot
    // shift the positions sampled.
    double sx = b.x + 0.5 - pivotX, sy = b.y + row + 0.5 - pivotY;
    int sdx = static_cast<int>((icos * sx - isin * sy) + cx - half);
    int sdy = static_cast<int>((isin * sx + icos * sy) + cy - half);
    // Only where the sample can fall inside the picture (a pixel of margin either side; the test below decides).
    int from = left - (x + b.x), to = right - (x + b.x);
    // The upper limit is one texel past sw because a mirrored index accepts an unmirrored dx of
    // sw.
    Narrow(sdx, icos, -65536.0, (sw + 1) * 65536.0, from, to);
    Narrow(sdy, isin, -65536.0, (sh + 1) * 65536.0, from, to);
    if (from >= to) continue;
    sdx += from * icos;
    sdy += from * isin;
    std::uint8_t* out = t.pixels + static_cast<std::size_t>(ty) * t.pitch + static_cast<std::size_t>(x + b.x + from) * 4;
#ifdef UMB_TURNED_SSE41
    if (simd) {
      AddRowSse41(out, src, p.width, p.blocks, sw, sh, sdx, sdy, icos, isin, to - from, flipX, flipY, tint, t.byteOf);
      continue;
    }
#endif
    for (int k = from; k < to; ++k, sdx += icos, sdy += isin, out += 4) {
      int dx = sdx >> 16, dy = sdy >> 16;
      if (flipX) dx = sw - dx;
      if (flipY) dy = sh - dy;
      if (dx < 0 || dy < 0 || dx >= sw || dy >= sh) continue;
      if (p.blocks && !p.blocks[(dy >> kBlockShift) * blocksPerRow + (dx >> kBlockShift)]) continue;
      const std::uint32_t* at = src + static_cast<std::size_t>(dy) * p.width + dx;
      std::uint32_t q00 = at[0], q01 = at[1], q10 = at[p.width], q11 = at[p.width + 1];
      if ((q00 | q01 | q10 | q11) == 0) continue;
      if (flipX) std::swap(q00, q01), std::swap(q10, q11);
      if (flipY) std::swap(q00, q10), std::swap(q01, q11);
      const int ex = sdx & 0xffff, ey = sdy & 0xffff;
      auto lerp = [&](int shift) {
        int a00 = (q00 >> shift) & 0xff, a01 = (q01 >> shift) & 0xff, a10 = (q10 >> shift) & 0xff;
        int a11 = (q11 >> shift) & 0xff;
        int t1 = ((((a01 - a00) * ex) >> 16) + a00) & 0xff;
        int t2 = ((((a11 - a10) * ex) >> 16) + a10) & 0xff;
        return ((((t2 - t1) * ey) >> 16) + t1) & 0xff;
      };
      // Alpha first: a sample the tint leaves no alpha adds nothing.
      int alpha = lerp(24);
      // The same as the tinted alpha dividing to 0, decided before the three colour channels are
      // worked out: 1 * 254 is skipped.
      if (alpha * tint[3] < 255) continue;
      int c[4] = {lerp(0), lerp(8), lerp(16), alpha};
      AddTexel(out, t.byteOf, c[0], c[1], c[2], c[3], tint);
    }
  }
}

// Pairs each target pixel with exactly one texel, so nothing is interpolated. Clipping is done on
// the target side and the mirror applied to the picture index afterwards: in a picture 10 high,
// row 2 mirrored reads texel row 7.
void TurnedCopy::AddMirrored(const PixelTarget& t, const PixelPicture& p, int x, int y, bool mirrorX, bool mirrorY,
                             const std::uint8_t tint[4]) {
  int left = std::max({x, t.clip.x, 0}), top = std::max({y, t.clip.y, 0});
  int right = std::min({x + p.width, t.clip.x + t.clip.w, t.width});
  int bottom = std::min({y + p.height, t.clip.y + t.clip.h, t.height});
  if (left >= right || top >= bottom) return;
  const std::uint32_t* src = reinterpret_cast<const std::uint32_t*>(p.rgba);
  for (int ty = top; ty < bottom; ++ty) {
    int sy = ty - y;
    if (mirrorY) sy = p.height - 1 - sy;
    const std::uint32_t* row = src + static_cast<std::size_t>(sy) * p.width;
    std::uint8_t* out = t.pixels + static_cast<std::size_t>(ty) * t.pitch + static_cast<std::size_t>(left) * 4;
    for (int tx = left; tx < right; ++tx, out += 4) {
      int sx = tx - x;
      std::uint32_t q = row[mirrorX ? p.width - 1 - sx : sx];
      if ((q >> 24) * tint[3] < 255) continue;
      AddTexel(out, t.byteOf, q & 0xff, (q >> 8) & 0xff, (q >> 16) & 0xff, q >> 24, tint);
    }
  }
}

// Built from unmirrored texels and looked up after Add has mirrored its index, so one map serves
// every flip. It describes the pixels at the time of the call and must be rebuilt if they change.
std::vector<std::uint8_t> TurnedCopy::Occupancy(const PixelPicture& p) {
  const int bw = ((p.width - 1) >> kBlockShift) + 1, bh = ((p.height - 1) >> kBlockShift) + 1;
  std::vector<std::uint8_t> blocks(static_cast<std::size_t>(bw) * bh, 0);
  const std::uint32_t* src = reinterpret_cast<const std::uint32_t*>(p.rgba);
  for (int y = 0; y < p.height; ++y)
    for (int x = 0; x < p.width; ++x) {
      // Has to match the test Add uses to skip a sample, on the whole word: a texel with colour
      // but no alpha still takes part in its neighbours' mix and must be marked. Texel (8, 3)
      // marks blocks 0 and 1 of the top row.
      if (src[static_cast<std::size_t>(y) * p.width + x] == 0) continue;
      // A texel is met by samples whose top-left texel is itself or just left of or above it.
      for (int by = std::max(0, y - 1) >> kBlockShift; by <= y >> kBlockShift; ++by)
        for (int bx = std::max(0, x - 1) >> kBlockShift; bx <= x >> kBlockShift; ++bx)
          blocks[static_cast<std::size_t>(by) * bw + bx] = 1;
    }
  return blocks;
}

// Runs AddTexel onto zeroed bytes, where nothing can saturate, so each word is exactly the amount
// to add. The result holds only for the tint, mirroring and byte order given here.
std::vector<std::uint32_t> TurnedCopy::Prepare(const PixelPicture& p, bool mirrorX, bool mirrorY,
                                               const std::uint8_t tint[4], const int byteOf[3]) {
  std::vector<std::uint32_t> added(static_cast<std::size_t>(p.width) * p.height, 0);
  const std::uint32_t* src = reinterpret_cast<const std::uint32_t*>(p.rgba);
  for (int y = 0; y < p.height; ++y)
    for (int x = 0; x < p.width; ++x) {
      std::uint32_t q = src[static_cast<std::size_t>(mirrorY ? p.height - 1 - y : y) * p.width +
                            (mirrorX ? p.width - 1 - x : x)];
      std::uint8_t sum[4] = {0, 0, 0, 0};
      AddTexel(sum, byteOf, q & 0xff, (q >> 8) & 0xff, (q >> 16) & 0xff, q >> 24, tint);
      std::uint32_t v;
      std::memcpy(&v, sum, 4);
      added[static_cast<std::size_t>(y) * p.width + x] = v;
    }
  return added;
}

void TurnedCopy::AddPrepared(const PixelTarget& t, const std::uint32_t* added, int w, int h, int x, int y) {
  int left = std::max({x, t.clip.x, 0}), top = std::max({y, t.clip.y, 0});
  int right = std::min({x + w, t.clip.x + t.clip.w, t.width});
  int bottom = std::min({y + h, t.clip.y + t.clip.h, t.height});
  if (left >= right || top >= bottom) return;
  const int n = right - left;
  for (int ty = top; ty < bottom; ++ty) {
    // One extra call for the row before, as the regular one starts two rows ahead and would leave
    // out row top + 1.
    if (ty == top) PrefetchRows(t, ty - 1, bottom, left, right);
    PrefetchRows(t, ty, bottom, left, right);
    const std::uint32_t* in = added + static_cast<std::size_t>(ty - y) * w + (left - x);
    std::uint8_t* out = t.pixels + static_cast<std::size_t>(ty) * t.pitch + static_cast<std::size_t>(left) * 4;
    int i = 0;
#if defined(__SSE2__)
    for (; i + 4 <= n; i += 4) {
      __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + i));
      __m128i* o = reinterpret_cast<__m128i*>(out + static_cast<std::size_t>(i) * 4);
      _mm_storeu_si128(o, _mm_adds_epu8(_mm_loadu_si128(o), a));
    }
#endif
    for (; i < n; ++i) {
      const std::uint8_t* a = reinterpret_cast<const std::uint8_t*>(in + i);
      std::uint8_t* o = out + static_cast<std::size_t>(i) * 4;
      for (int k = 0; k < 4; ++k) o[k] = static_cast<std::uint8_t>(std::min(255, o[k] + a[k]));
    }
  }
}

void TurnedCopy::Blend(const PixelTarget& t, const PixelPicture& p, int x, int y, const std::uint8_t tint[4]) {
  int left = std::max({x, t.clip.x, 0}), top = std::max({y, t.clip.y, 0});
  int right = std::min({x + p.width, t.clip.x + t.clip.w, t.width});
  int bottom = std::min({y + p.height, t.clip.y + t.clip.h, t.height});
  if (left >= right || top >= bottom) return;
  // The two paths round differently, so a picture without tint must not go through the general
  // one: 255 at alpha 128 over 0 gives 127 by 256ths and 128 when dividing by 255.
  const bool tinted = tint[0] != 255 || tint[1] != 255 || tint[2] != 255 || tint[3] != 255;
  const int rB = t.byteOf[0], gB = t.byteOf[1], bB = t.byteOf[2], aB = t.alphaByte;
  for (int ty = top; ty < bottom; ++ty) {
    if (ty == top) PrefetchRows(t, ty - 1, bottom, left, right);
    PrefetchRows(t, ty, bottom, left, right);
    const std::uint8_t* in = p.rgba + (static_cast<std::size_t>(ty - y) * p.width + (left - x)) * 4;
    std::uint8_t* out = t.pixels + static_cast<std::size_t>(ty) * t.pitch + static_cast<std::size_t>(left) * 4;
    int tx = left;
#if defined(__SSE2__)
    // BlendPairs has this byte order built in; any other layout takes the plain loop throughout.
    if (rB == 2 && gB == 1 && bB == 0 && (aB == 3 || aB == -1)) {
      // An odd width leaves its last pixel to the loop below: 7 wide is 3 pairs, 6 pixels done.
      int done = BlendPairs(out, in, (right - left) / 2, tint, tinted, aB == 3);
      tx += done, in += done * 4, out += done * 4;
    }
#endif
    for (; tx < right; ++tx, in += 4, out += 4) {
      int sr = in[0], sg = in[1], sb = in[2], sa = in[3];
      if (!tinted) {
        // SDL's per-pixel alpha blitter: clear texels skipped, opaque ones copied, the rest by 256ths.
        if (sa == 0) continue;
        // By 256ths an opaque texel would fall short: 255 over 0 would come out as 254.
        if (sa == 255) {
          out[rB] = static_cast<std::uint8_t>(sr), out[gB] = static_cast<std::uint8_t>(sg);
          out[bB] = static_cast<std::uint8_t>(sb);
          if (aB >= 0) out[aB] = 255;
          continue;
        }
        out[rB] = static_cast<std::uint8_t>((((sr - out[rB]) * sa) >> 8) + out[rB]);
        out[gB] = static_cast<std::uint8_t>((((sg - out[gB]) * sa) >> 8) + out[gB]);
        out[bB] = static_cast<std::uint8_t>((((sb - out[bB]) * sa) >> 8) + out[bB]);
        // This rounding can lower an opaque target: alpha 128 over 255 gives 128 + 126 = 254.
        if (aB >= 0) out[aB] = static_cast<std::uint8_t>(sa + (((255 - sa) * out[aB]) >> 8));
        continue;
      }
      // Its general blitter: tint, colour times alpha, then over what is there.
      sr = sr * tint[0] / 255, sg = sg * tint[1] / 255, sb = sb * tint[2] / 255, sa = sa * tint[3] / 255;
      if (sa < 255) sr = sr * sa / 255, sg = sg * sa / 255, sb = sb * sa / 255;
      // The source's share is at most sa by now and the target's at most 255 - sa, so the sum
      // cannot pass 255 and needs no clamp.
      out[rB] = static_cast<std::uint8_t>(sr + (255 - sa) * out[rB] / 255);
      out[gB] = static_cast<std::uint8_t>(sg + (255 - sa) * out[gB] / 255);
      out[bB] = static_cast<std::uint8_t>(sb + (255 - sa) * out[bB] / 255);
      if (aB >= 0) out[aB] = static_cast<std::uint8_t>(sa + (255 - sa) * out[aB] / 255);
    }
  }
}

}  // namespace umb
