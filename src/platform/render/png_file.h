#pragma once
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/render/texture.h"

namespace umb {

/// A picture read from a PNG file: RGBA rows top to bottom.
struct PngImage {
  int width = 0, height = 0;
  std::vector<std::uint8_t> rgba;
};

/// Reads PNG files (screenshots, for comparing pictures in tools and tests) and writes pictures drawn in code
/// (icons made at build time).
class PngFile {
 public:
  /// False (with the reason in `error`) when the file cannot be read as a picture.
  static bool Read(const std::string& path, PngImage& out, std::string* error = nullptr);
  /// Writes the texture with its alpha through a temporary file renamed into place, so a reader never sees half
  /// a picture. False, with the reason in `error`, when the texture is empty or the file cannot be written.
  static bool Write(const std::filesystem::path& file, const TextureHandle& picture, std::string* error = nullptr);
};

}  // namespace umb
