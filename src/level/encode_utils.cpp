/*
 * Converts text to its stored form by gzip and then base64, and back in the reverse order. Reading
 * is limited twice: the encoded length is checked before decoding starts, and the output size is
 * checked while inflating. Failure is reported as false or as an empty string.
 */
#include "level/encode_utils.h"

#include <zlib.h>

#include <array>
#include <cstring>

namespace umb {

namespace {
constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

constexpr std::array<signed char, 256> MakeDecodeTable() {
  std::array<signed char, 256> t{};
  // -1 marks characters outside the alphabet. '=' is one of them, so padding anywhere but at the
  // end is refused by the table lookup.
  for (auto& v : t) v = -1;
  for (int i = 0; i < 64; ++i) t[static_cast<unsigned char>(kAlphabet[i])] = static_cast<signed char>(i);
  return t;
}
constexpr auto kDecode = MakeDecodeTable();
}  // namespace

std::string EncodeUtils::Base64Encode(std::string_view bytes) {
  std::string out;
  // Four characters per started group of three bytes: 4 bytes give (4 + 2) / 3 * 4 = 8.
  out.reserve((bytes.size() + 2) / 3 * 4);
  std::size_t i = 0;
  auto at = [&](std::size_t k) { return static_cast<unsigned char>(bytes[k]); };
  for (; i + 3 <= bytes.size(); i += 3) {
    // Three bytes become four 6-bit indices: bytes 1, 2, 3 give 0x010203, indices 0, 16, 8, 3 and
    // the text "AQID".
    unsigned v = (at(i) << 16) | (at(i + 1) << 8) | at(i + 2);
    out += kAlphabet[(v >> 18) & 63];
    out += kAlphabet[(v >> 12) & 63];
    out += kAlphabet[(v >> 6) & 63];
    out += kAlphabet[v & 63];
  }
  std::size_t rest = bytes.size() - i;
  // One left-over byte fills two characters and two bytes fill three; the unused low bits are
  // zero.
  if (rest == 1) {
    unsigned v = at(i) << 16;
    out += kAlphabet[(v >> 18) & 63];
    out += kAlphabet[(v >> 12) & 63];
    out += "==";
  } else if (rest == 2) {
    unsigned v = (at(i) << 16) | (at(i + 1) << 8);
    out += kAlphabet[(v >> 18) & 63];
    out += kAlphabet[(v >> 12) & 63];
    out += kAlphabet[(v >> 6) & 63];
    out += '=';
  }
  return out;
}

// Empty text is valid and gives no bytes. After a failure `out` may still hold the groups decoded
// before the bad one, so it must not be used.
bool EncodeUtils::Base64Decode(std::string_view text, std::string& out) {
  out.clear();
  if (text.size() % 4 != 0) return false;
  out.reserve(text.size() / 4 * 3);
  for (std::size_t i = 0; i < text.size(); i += 4) {
    bool last = i + 4 == text.size();
    int pad = 0;
    if (last) {
      if (text[i + 3] == '=') ++pad;
      if (text[i + 2] == '=') {
        if (pad != 1) return false;  // "x=y=" is not padding
        ++pad;
      }
    }
    unsigned v = 0;
    for (int k = 0; k < 4; ++k) {
      int d = 0;
      // Padded places add zero bits to keep the shifts the same; the tests on `pad` below then
      // drop the bytes they stand for.
      if (k < 4 - pad) {
        d = kDecode[static_cast<unsigned char>(text[i + k])];
        if (d < 0) return false;
      }
      v = (v << 6) | static_cast<unsigned>(d);
    }
    out += static_cast<char>((v >> 16) & 0xFF);
    if (pad < 2) out += static_cast<char>((v >> 8) & 0xFF);
    if (pad < 1) out += static_cast<char>(v & 0xFF);
  }
  return true;
}

std::string EncodeUtils::GzipCompress(std::string_view bytes) {
  z_stream zs;
  std::memset(&zs, 0, sizeof zs);
  // 15 + 16: a gzip wrapper (header with zero time) around one deflate stream.
  if (deflateInit2(&zs, Z_DEFAULT_COMPRESSION, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY) != Z_OK) return {};
  std::string out;
  // Sized from the upper bound so that a single Z_FINISH call can complete; any result but
  // Z_STREAM_END counts as failure.
  out.resize(deflateBound(&zs, static_cast<uLong>(bytes.size())) + 32);
  zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
  zs.avail_in = static_cast<uInt>(bytes.size());
  zs.next_out = reinterpret_cast<Bytef*>(out.data());
  zs.avail_out = static_cast<uInt>(out.size());
  int rc = deflate(&zs, Z_FINISH);
  out.resize(zs.total_out);
  deflateEnd(&zs);
  // A gzip member has a header even for empty input, so an empty result can only mean failure.
  if (rc != Z_STREAM_END) return {};
  return out;
}

bool EncodeUtils::GzipDecompress(std::string_view bytes, std::string& out, std::size_t maxOut) {
  out.clear();
  z_stream zs;
  std::memset(&zs, 0, sizeof zs);
  if (inflateInit2(&zs, 15 + 16) != Z_OK) return false;  // gzip only
  zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
  zs.avail_in = static_cast<uInt>(bytes.size());
  char chunk[64 * 1024];
  int rc = Z_OK;
  bool ok = true;
  while (rc != Z_STREAM_END) {
    zs.next_out = reinterpret_cast<Bytef*>(chunk);
    zs.avail_out = sizeof chunk;
    rc = inflate(&zs, Z_NO_FLUSH);
    if (rc != Z_OK && rc != Z_STREAM_END) {
      ok = false;
      break;
    }
    std::size_t got = sizeof chunk - zs.avail_out;
    // Tested before appending, so `out` never grows past maxOut and at most one 64 KiB chunk is
    // inflated beyond it.
    if (out.size() + got > maxOut) {
      ok = false;
      break;
    }
    out.append(chunk, got);
    if (rc == Z_OK && got == 0 && zs.avail_in == 0) {
      ok = false;
      break;
    }  // truncated member
  }
  // A second member or trailing bytes are not something the writer makes.
  if (ok && zs.avail_in != 0) ok = false;
  inflateEnd(&zs);
  if (!ok) out.clear();
  return ok;
}

std::string EncodeUtils::CompressionString(std::string_view text) { return Base64Encode(GzipCompress(text)); }

bool EncodeUtils::TryDecompressionString(std::string_view stored, std::string& out, std::size_t maxEncoded,
                                         std::size_t maxDecoded) {
  out.clear();
  if (stored.empty() || stored.size() > maxEncoded) return false;
  std::string raw;
  if (!Base64Decode(stored, raw)) return false;
  return GzipDecompress(raw, out, maxDecoded);
}

// A stored empty text and a failure both give "" here; TryDecompressionString tells them apart.
std::string EncodeUtils::DecompressionString(std::string_view stored) {
  std::string out;
  if (!TryDecompressionString(stored, out)) return {};
  return out;
}

}  // namespace umb
