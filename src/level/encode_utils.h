#pragma once
#include <cstddef>
#include <string>
#include <string_view>

namespace umb {

/// The stored text form of levels and of the own-level list: base64 (standard alphabet, padded, one line)
/// of a single gzip member. Decoding is bounded so that a hostile text cannot exhaust memory.
class EncodeUtils {
 public:
  static constexpr std::size_t kDefaultMaxEncoded = 8u << 20;
  static constexpr std::size_t kDefaultMaxDecoded = 16u << 20;

  static std::string CompressionString(std::string_view text);
  /// The text, or "" when the input is not base64 of one gzip member or decodes past the default bound.
  static std::string DecompressionString(std::string_view stored);
  static bool TryDecompressionString(std::string_view stored, std::string& out,
                                     std::size_t maxEncoded = kDefaultMaxEncoded,
                                     std::size_t maxDecoded = kDefaultMaxDecoded);

  static std::string Base64Encode(std::string_view bytes);
  /// Strict: standard alphabet, length a multiple of four, "=" only as the last one or two characters.
  static bool Base64Decode(std::string_view text, std::string& out);
  static std::string GzipCompress(std::string_view bytes);
  /// Exactly one gzip member and nothing after it; fails once the output would pass `maxOut` bytes.
  static bool GzipDecompress(std::string_view bytes, std::string& out, std::size_t maxOut);
};

}  // namespace umb
