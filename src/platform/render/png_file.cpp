/*
 * Moves pictures between PNG files and packed RGBA bytes through SDL surfaces. Read converts
 * whatever format was loaded to RGBA32 before copying it out; Write wraps the texture's bytes
 * without copying, saves them under a temporary name and renames the result. Both return false on
 * failure.
 */
#include "platform/render/png_file.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>
#include <system_error>

namespace umb {

bool PngFile::Read(const std::string& path, PngImage& out, std::string* error) {
  SDL_Surface* loaded = IMG_Load(path.c_str());
  if (!loaded) {
    if (error) *error = std::string("cannot read ") + path + ": " + IMG_GetError();
    return false;
  }
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(loaded);
  if (!rgba) {
    if (error) *error = std::string("cannot convert ") + path + ": " + SDL_GetError();
    return false;
  }
  // `out` is first touched here, so a failed read leaves it as it was.
  out.width = rgba->w;
  out.height = rgba->h;
  out.rgba.resize(static_cast<std::size_t>(rgba->w) * rgba->h * 4);
  // Row by row, because a surface's pitch may be wider than its pixels while `out` is packed.
  for (int y = 0; y < rgba->h; ++y)
    std::memcpy(out.rgba.data() + static_cast<std::size_t>(y) * rgba->w * 4,
                static_cast<const std::uint8_t*>(rgba->pixels) + static_cast<std::size_t>(y) * rgba->pitch,
                static_cast<std::size_t>(rgba->w) * 4);
  SDL_FreeSurface(rgba);
  return true;
}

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
  // Next to the target, so the rename stays within one directory and does not need a copy.
  tmp += ".tmp";
  int rc = IMG_SavePNG(surface, tmp.c_str());
  // Freed before the result is checked, so both outcomes release it.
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
