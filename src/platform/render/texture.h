#pragma once
#include <cstdint>
#include <memory>
#include <vector>

namespace umb {

/// How a texture is sampled when scaled.
enum class TextureFilter { Linear, Nearest };

/// Pixels of a texture kept on the CPU side; each renderer uploads its own copy on first use.
struct TextureData {
  std::uint64_t id = 0;
  int width = 0, height = 0;
  TextureFilter filter = TextureFilter::Linear;
  std::vector<std::uint8_t> rgba;  ///< width * height * 4 bytes, R G B A, rows top to bottom, straight alpha
  /// Every pixel is the same opaque colour (then `rgba` starts with it): drawing it is filling a rectangle.
  bool uniformOpaque = false;
};

/// A shared, immutable texture. Textures exist without a renderer, so sprites can be built headless and measured;
/// a renderer uploads one the first time it is drawn and frees the upload once the last handle is gone.
class TextureHandle {
 public:
  TextureHandle() = default;
  /// Copies `rgba` (width * height * 4 bytes); throws std::invalid_argument when sizes do not match or are not positive.
  static TextureHandle Create(int width, int height, const std::uint8_t* rgba,
                              TextureFilter filter = TextureFilter::Linear);
  static TextureHandle Create(int width, int height, std::vector<std::uint8_t> rgba,
                              TextureFilter filter = TextureFilter::Linear);

  bool valid() const { return _data != nullptr; }
  explicit operator bool() const { return valid(); }
  int width() const { return _data ? _data->width : 0; }
  int height() const { return _data ? _data->height : 0; }
  std::uint64_t id() const { return _data ? _data->id : 0; }
  const TextureData* data() const { return _data.get(); }
  std::weak_ptr<const TextureData> weak() const { return _data; }
  bool operator==(const TextureHandle& o) const { return _data == o._data; }

 private:
  std::shared_ptr<const TextureData> _data;
};

}  // namespace umb
