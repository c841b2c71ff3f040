/*
 * Checks pixel data and wraps it in a shared, read-only TextureData with a fresh id, noting
 * whether the picture is one opaque colour.
 */
#include "platform/render/texture.h"

#include <atomic>
#include <stdexcept>

namespace umb {

namespace {
// Raised before use, so the first texture gets 1 and 0 remains the id of an empty handle.
std::atomic<std::uint64_t> g_nextTextureId{0};
}

TextureHandle TextureHandle::Create(int width, int height, const std::uint8_t* rgba, TextureFilter filter) {
  if (width <= 0 || height <= 0 || !rgba) throw std::invalid_argument("texture needs a positive size and pixels");
  std::vector<std::uint8_t> copy(rgba, rgba + static_cast<std::size_t>(width) * height * 4);
  return Create(width, height, std::move(copy), filter);
}

TextureHandle TextureHandle::Create(int width, int height, std::vector<std::uint8_t> rgba, TextureFilter filter) {
  if (width <= 0 || height <= 0) throw std::invalid_argument("texture needs a positive size");
  if (rgba.size() != static_cast<std::size_t>(width) * height * 4)
    throw std::invalid_argument("texture pixel count does not match its size");
  auto data = std::make_shared<TextureData>();
  data->id = ++g_nextTextureId;
  data->width = width;
  data->height = height;
  data->filter = filter;
  data->rgba = std::move(rgba);
  const auto& px = data->rgba;
  // The first pixel is the reference and the scan stops at the first that differs. One alpha below
  // 255 is enough to make it false, even when all pixels match.
  bool uniform = px[3] == 255;
  for (std::size_t i = 4; uniform && i < px.size(); i += 4)
    uniform = px[i] == px[0] && px[i + 1] == px[1] && px[i + 2] == px[2] && px[i + 3] == 255;
  data->uniformOpaque = uniform;
  TextureHandle h;
  h._data = std::move(data);
  return h;
}

}  // namespace umb
