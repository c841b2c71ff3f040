#pragma once
#include <filesystem>
#include <string>

#include "platform/render/texture.h"

namespace umb {

/// Writes pictures drawn in code to PNG files (icons made at build time, pictures for tools).
class PngFile {
 public:
  /// Writes the texture with its alpha through a temporary file renamed into place, so a reader never sees half a
  /// picture. False, with the reason in `error`, when the texture is empty or the file cannot be written.
  static bool Write(const std::filesystem::path& file, const TextureHandle& picture, std::string* error = nullptr);
};

}  // namespace umb
