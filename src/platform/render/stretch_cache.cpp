#include "platform/render/stretch_cache.h"

#include <SDL.h>

#include <cstdio>

#include "platform/render/texture.h"

namespace umb {

namespace {
constexpr std::uint64_t kKeepFrames = 30;
constexpr std::size_t kPixelsMax = 6u << 20;
}  // namespace

SDL_Texture* StretchCache::Get(SDL_Renderer* renderer, const TextureData& data, SDL_Texture* source,
                               const SDL_Rect& src, int w, int h, std::uint64_t frame, bool& made) {
  made = false;
  if (data.filter != TextureFilter::Linear) return nullptr;
  std::size_t pixels = static_cast<std::size_t>(w) * h;
  if (pixels > kPixelsMax / 4) return nullptr;
  char key[96];
  std::snprintf(key, sizeof key, "%llu|%d|%d|%d|%d|%d|%d", static_cast<unsigned long long>(data.id), src.x, src.y, src.w,
                src.h, w, h);
  auto it = _entries.find(key);
  if (it == _entries.end()) {
    SDL_Texture* t = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET, w, h);
    if (!t) return nullptr;
    // The stretch SDL makes before blending: the raw picture, no tint, no blending.
    SDL_SetTextureBlendMode(source, SDL_BLENDMODE_NONE);
    SDL_SetTextureColorMod(source, 255, 255, 255);
    SDL_SetTextureAlphaMod(source, 255);
    SDL_SetRenderTarget(renderer, t);
    SDL_RenderSetClipRect(renderer, nullptr);
    SDL_RenderCopy(renderer, source, &src, nullptr);
    made = true;
    _pixels += pixels;
    it = _entries.emplace(key, Entry{t, frame, pixels}).first;
  }
  it->second.lastUsed = frame;
  return it->second.texture;
}

void StretchCache::Trim(std::uint64_t frame) {
  bool tooMany = _pixels > kPixelsMax;
  for (auto it = _entries.begin(); it != _entries.end();) {
    if (frame - it->second.lastUsed > kKeepFrames || (tooMany && it->second.lastUsed != frame)) {
      SDL_DestroyTexture(it->second.texture);
      _pixels -= it->second.pixels;
      it = _entries.erase(it);
    } else {
      ++it;
    }
  }
}

void StretchCache::Clear() {
  for (auto& [k, e] : _entries) SDL_DestroyTexture(e.texture);
  _entries.clear();
  _pixels = 0;
}

}  // namespace umb
