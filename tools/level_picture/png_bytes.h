#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace umb {

/// A PNG file in memory from RGBA rows top to bottom, made opaque (a picture for a web page: no file is
/// written, the bytes travel in an answer).
class PngBytes {
 public:
  /// Empty when the size does not match the pixels or compression fails.
  static std::string Encode(int width, int height, const std::vector<std::uint8_t>& rgba);
};

}  // namespace umb
