#include "platform/render/png_file.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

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
  out.width = rgba->w;
  out.height = rgba->h;
  out.rgba.resize(static_cast<std::size_t>(rgba->w) * rgba->h * 4);
  for (int y = 0; y < rgba->h; ++y)
    std::memcpy(out.rgba.data() + static_cast<std::size_t>(y) * rgba->w * 4,
                static_cast<const std::uint8_t*>(rgba->pixels) + static_cast<std::size_t>(y) * rgba->pitch,
                static_cast<std::size_t>(rgba->w) * 4);
  SDL_FreeSurface(rgba);
  return true;
}

bool PngFile::Write(const std::string& path, const PngImage& image, std::string* error) {
  auto fail = [&](const std::string& why) {
    if (error) *error = why;
    return false;
  };
  if (image.width <= 0 || image.height <= 0 ||
      image.rgba.size() != static_cast<std::size_t>(image.width) * image.height * 4)
    return fail("not a picture: " + std::to_string(image.width) + " x " + std::to_string(image.height));
  std::vector<std::uint8_t> px = image.rgba;
  SDL_Surface* surf = SDL_CreateRGBSurfaceWithFormatFrom(px.data(), image.width, image.height, 32, image.width * 4,
                                                        SDL_PIXELFORMAT_RGBA32);
  if (!surf) return fail(std::string("cannot wrap the picture: ") + SDL_GetError());
  std::string tmp = path + ".tmp";
  int rc = IMG_SavePNG(surf, tmp.c_str());
  SDL_FreeSurface(surf);
  if (rc != 0 || std::rename(tmp.c_str(), path.c_str()) != 0) {
    std::remove(tmp.c_str());
    return fail("cannot write " + path + (rc != 0 ? std::string(": ") + IMG_GetError() : std::string()));
  }
  return true;
}

}  // namespace umb
