#include "platform/render/png_file.h"

#include <SDL.h>
#include <SDL_image.h>

#include <system_error>

namespace umb {

bool PngFile::Write(const std::filesystem::path& file, const TextureHandle& picture, std::string* error) {
  auto fail = [&](const std::string& why) {
    if (error) *error = why;
    return false;
  };
  const TextureData* data = picture.data();
  if (!data || data->rgba.empty()) return fail("no picture to write to " + file.string());
  // SDL only reads the pixels here; the surface does not own them.
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(data->rgba.data()), data->width,
                                                            data->height, 32, data->width * 4, SDL_PIXELFORMAT_RGBA32);
  if (!surface) return fail(std::string("cannot wrap the picture: ") + SDL_GetError());
  std::filesystem::path tmp = file;
  tmp += ".tmp";
  int rc = IMG_SavePNG(surface, tmp.c_str());
  SDL_FreeSurface(surface);
  std::error_code ec;
  if (rc != 0) {
    std::filesystem::remove(tmp, ec);
    return fail("cannot write " + file.string() + ": " + IMG_GetError());
  }
  std::filesystem::rename(tmp, file, ec);
  if (ec) {
    std::filesystem::remove(tmp, ec);
    return fail("cannot move the picture into " + file.string() + ": " + ec.message());
  }
  return true;
}

}  // namespace umb
