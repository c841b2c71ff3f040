/*
 * Wraps OpenSSL and zlib so that callers pass and receive plain std::string values, with digests
 * and random bytes turned into hexadecimal by one shared helper. The functions keep no state
 * between calls. Failures split in two: text or data that does not decode yields an empty
 * optional, while a failing digest, key derivation, random generator or compressor throws
 * std::runtime_error. The gzip pair drives zlib through a fixed 16384-byte buffer and appends each
 * filled part to the result.
 */
#include "server/crypto_utils.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>
#include <zlib.h>

#include <chrono>
#include <stdexcept>

namespace umb {
namespace {

std::string ToHex(const unsigned char* data, std::size_t n) {
  static const char* digits = "0123456789abcdef";
  std::string out(n * 2, '0');
  for (std::size_t i = 0; i < n; ++i) {
    // The high half of the byte comes first, so 0x3F becomes "3f" and n bytes give 2n characters.
    out[2 * i] = digits[data[i] >> 4];
    out[2 * i + 1] = digits[data[i] & 15];
  }
  return out;
}

std::string DigestHex(const EVP_MD* md, const std::string& data) {
  unsigned char out[EVP_MAX_MD_SIZE];
  unsigned int len = 0;
  if (EVP_Digest(data.data(), data.size(), out, &len, md, nullptr) != 1) throw std::runtime_error("digest failed");
  // OpenSSL sets len to the digest's real size, which is less than the buffer: SHA-256 gives 64
  // characters and MD5 gives 32.
  return ToHex(out, len);
}

int Base64Value(char c) {
  if (c >= 'A' && c <= 'Z') return c - 'A';
  if (c >= 'a' && c <= 'z') return c - 'a' + 26;
  if (c >= '0' && c <= '9') return c - '0' + 52;
  if (c == '+') return 62;
  if (c == '/') return 63;
  return -1;
}

}  // namespace

std::string RandomHex(std::size_t bytes) {
  std::string buf(bytes, '\0');
  if (RAND_bytes(reinterpret_cast<unsigned char*>(buf.data()), static_cast<int>(bytes)) != 1)
    throw std::runtime_error("random generator failed");
  return ToHex(reinterpret_cast<const unsigned char*>(buf.data()), bytes);
}

std::string Sha256Hex(const std::string& data) { return DigestHex(EVP_sha256(), data); }
std::string Md5Hex(const std::string& data) { return DigestHex(EVP_md5(), data); }

std::string Pbkdf2Hex(const std::string& password, const std::string& salt, int iterations) {
  unsigned char out[32];
  if (PKCS5_PBKDF2_HMAC(password.data(), static_cast<int>(password.size()),
                        reinterpret_cast<const unsigned char*>(salt.data()), static_cast<int>(salt.size()), iterations,
                        EVP_sha256(), sizeof out, out) != 1)
    throw std::runtime_error("pbkdf2 failed");
  return ToHex(out, sizeof out);
}

bool ConstantTimeEquals(const std::string& a, const std::string& b) {
  // The sizes must match before the memory is compared, because CRYPTO_memcmp reads a.size() bytes
  // from both texts.
  return a.size() == b.size() && CRYPTO_memcmp(a.data(), b.data(), a.size()) == 0;
}

std::optional<std::string> Base64Decode(const std::string& text) {
  // Empty text passes this test and decodes to an empty string, which differs from the empty
  // optional of a refusal.
  if (text.size() % 4 != 0) return std::nullopt;
  std::string out;
  out.reserve(text.size() / 4 * 3);
  for (std::size_t i = 0; i < text.size(); i += 4) {
    int v[4];
    int pad = 0;
    for (int j = 0; j < 4; ++j) {
      char c = text[i + j];
      if (c == '=') {
        // Padding only in the last group's last two places.
        if (i + 4 != text.size() || j < 2) return std::nullopt;
        v[j] = 0;
        ++pad;
      } else {
        // Once a "=" was seen, the rest of the group must be "=" too, so "TW=E" is refused.
        if (pad > 0) return std::nullopt;
        v[j] = Base64Value(c);
        if (v[j] < 0) return std::nullopt;
      }
    }
    // Four 6-bit values form 24 bits, and each "=" drops one byte of them. "TWE=" gives 19, 22, 4
    // and 0, so n is 0x4D6100 and the two bytes kept are "Ma".
    std::uint32_t n = (v[0] << 18) | (v[1] << 12) | (v[2] << 6) | v[3];
    out += static_cast<char>((n >> 16) & 0xFF);
    if (pad < 2) out += static_cast<char>((n >> 8) & 0xFF);
    if (pad < 1) out += static_cast<char>(n & 0xFF);
  }
  return out;
}

std::string Base64Encode(const std::string& bytes) {
  static const char* table = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  out.reserve((bytes.size() + 2) / 3 * 4);
  for (std::size_t i = 0; i < bytes.size(); i += 3) {
    // Without the cast to unsigned char, a byte from 0x80 up could be sign-extended where char is
    // signed and spoil the bits of its neighbours.
    std::uint32_t n = static_cast<unsigned char>(bytes[i]) << 16;
    if (i + 1 < bytes.size()) n |= static_cast<unsigned char>(bytes[i + 1]) << 8;
    if (i + 2 < bytes.size()) n |= static_cast<unsigned char>(bytes[i + 2]);
    out += table[(n >> 18) & 63];
    out += table[(n >> 12) & 63];
    out += i + 1 < bytes.size() ? table[(n >> 6) & 63] : '=';
    out += i + 2 < bytes.size() ? table[n & 63] : '=';
  }
  return out;
}

std::optional<std::string> GunzipBounded(const std::string& data, std::size_t maxOutput) {
  z_stream zs{};
  // Adding 16 to the window bits makes zlib accept only a gzip header and check the gzip trailer.
  if (inflateInit2(&zs, 16 + MAX_WBITS) != Z_OK) return std::nullopt;
  zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
  zs.avail_in = static_cast<uInt>(data.size());
  std::string out;
  char buf[16384];
  int rc = Z_OK;
  while (rc != Z_STREAM_END) {
    zs.next_out = reinterpret_cast<Bytef*>(buf);
    zs.avail_out = sizeof buf;
    rc = inflate(&zs, Z_NO_FLUSH);
    if (rc != Z_OK && rc != Z_STREAM_END) break;
    out.append(buf, sizeof buf - zs.avail_out);
    // Testing after each buffer means the text can pass the limit by at most 16384 bytes before
    // work stops, however much the input would expand.
    if (out.size() > maxOutput) break;
    if (rc == Z_OK && zs.avail_in == 0 && zs.avail_out != 0) break;  // truncated input
  }
  // Input left over after the end of the stream, such as a second gzip member, makes the whole
  // result invalid.
  bool ok = rc == Z_STREAM_END && zs.avail_in == 0 && out.size() <= maxOutput;
  inflateEnd(&zs);
  if (!ok) return std::nullopt;
  return out;
}

std::string Gzip(const std::string& data) {
  z_stream zs{};
  if (deflateInit2(&zs, Z_DEFAULT_COMPRESSION, Z_DEFLATED, 16 + MAX_WBITS, 8, Z_DEFAULT_STRATEGY) != Z_OK)
    throw std::runtime_error("deflateInit2 failed");
  zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
  zs.avail_in = static_cast<uInt>(data.size());
  std::string out;
  char buf[16384];
  int rc;
  // With Z_FINISH, deflate returns Z_OK while output is still waiting for room, so the loop
  // empties the buffer until Z_STREAM_END.
  do {
    zs.next_out = reinterpret_cast<Bytef*>(buf);
    zs.avail_out = sizeof buf;
    rc = deflate(&zs, Z_FINISH);
    out.append(buf, sizeof buf - zs.avail_out);
  } while (rc == Z_OK);
  deflateEnd(&zs);
  if (rc != Z_STREAM_END) throw std::runtime_error("deflate failed");
  return out;
}

std::int64_t NowMillis() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
      .count();
}

}  // namespace umb
