#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace umb {

/// A picture read from a PNG file: RGBA rows top to bottom.
struct PngImage {
  int width = 0, height = 0;
  std::vector<std::uint8_t> rgba;
};

/// Reads and writes PNG files (screenshots, for comparing pictures and making contact sheets in tools and tests).
class PngFile {
 public:
  /// False (with the reason in `error`) when the file cannot be read as a picture.
  static bool Read(const std::string& path, PngImage& out, std::string* error = nullptr);
  /// Writes the picture (through a temporary file, so a failed write leaves no half file); false with the reason.
  static bool Write(const std::string& path, const PngImage& image, std::string* error = nullptr);
};

}  // namespace umb
