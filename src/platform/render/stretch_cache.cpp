/*
 * Keeps scaled, mirrored and tinted copies of texture parts, keyed by texture id, source
 * rectangle, drawn size and variant. Get makes the stretched texture that KeptPixels reads back
 * when a scaled part is wanted as bytes; GetPixels hands those bytes out, and GetAdded builds its
 * additive values from them. Both maps share the `_pixels` total, which must rise and fall with
 * their contents because Trim decides by it. Returned pointers belong to the cache and last until
 * Trim or Clear drops their entry.
 */
#include "platform/render/stretch_cache.h"

#include <SDL.h>

#include <cstdio>
#include <cstring>
#include <vector>

#include "platform/render/texture.h"
#include "platform/render/turned_copy.h"

namespace umb {

namespace {
constexpr std::uint64_t kKeepFrames = 30;
// Counted in pixels, not bytes: 6,291,456 in all. One copy may take a quarter of that, 1,572,864,
// so 1536 × 1024 is still kept and anything larger is not.
constexpr std::size_t kPixelsMax = 6u << 20;
}  // namespace

// On a hit neither the target nor `source` is touched. On a miss the renderer is left drawing into
// the new texture and `source` is left without tint or blending, so the caller must set both again
// before drawing with it.
SDL_Texture* StretchCache::Get(SDL_Renderer* renderer, const TextureData& data, SDL_Texture* source,
                               const SDL_Rect& src, int w, int h, std::uint64_t frame, bool& made) {
  made = false;
  if (data.filter != TextureFilter::Linear) return nullptr;
  std::size_t pixels = static_cast<std::size_t>(w) * h;
  if (pixels > kPixelsMax / 4) return nullptr;
  std::string key = Key(data, src, w, h, 0);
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
    it = _entries.emplace(key, Entry{t, frame, pixels, {}, {}}).first;
  }
  it->second.lastUsed = frame;
  return it->second.texture;
}

// `flip` tells the variants apart: 0 is the plain stretch, 1 mirrored in x, 2 in y, 3 in both, 4
// the unscaled bytes without a texture. Texture ids come from a counter that only rises, so an
// entry left by a freed texture does not match a later one.
std::string StretchCache::Key(const TextureData& data, const SDL_Rect& src, int w, int h, int flip) {
  char key[104];
  std::snprintf(key, sizeof key, "%llu|%d|%d|%d|%d|%d|%d|%d", static_cast<unsigned long long>(data.id), src.x, src.y,
                src.w, src.h, w, h, flip);
  return key;
}

// A hit counts as a use, so the entry outlives a Trim in the same frame. The pointer survives
// later insertions, as an unordered_map does not move its elements when it grows.
StretchCache::Entry* StretchCache::Find(const std::string& key, std::uint64_t frame) {
  auto it = _entries.find(key);
  if (it == _entries.end()) return nullptr;
  it->second.lastUsed = frame;
  return &it->second;
}

// Works from the CPU pixels, so the render target stays as it was and there is no `made` to
// report. A half turn is both flips together.
SDL_Texture* StretchCache::GetMirrored(SDL_Renderer* renderer, const TextureData& data, const SDL_Rect& src, int w,
                                       int h, bool flipX, bool flipY, std::uint64_t frame) {
  if (data.filter != TextureFilter::Linear || w != src.w || h != src.h) return nullptr;
  // Rows are copied straight out of `data.rgba`, so a rectangle reaching past the picture would
  // read outside the vector.
  if (src.x < 0 || src.y < 0 || src.w <= 0 || src.h <= 0 || src.x + src.w > data.width || src.y + src.h > data.height)
    return nullptr;
  std::size_t pixels = static_cast<std::size_t>(w) * h;
  if (pixels > kPixelsMax / 4) return nullptr;
  std::string key = Key(data, src, w, h, (flipX ? 1 : 0) | (flipY ? 2 : 0));
  if (Entry* e = Find(key, frame)) return e->texture;
  std::vector<std::uint8_t> px(pixels * 4);
  for (int y = 0; y < h; ++y)
    std::memcpy(&px[static_cast<std::size_t>(y) * w * 4],
                &data.rgba[(static_cast<std::size_t>(src.y + y) * data.width + src.x) * 4], static_cast<std::size_t>(w) * 4);
  std::vector<std::uint8_t> out(px.size());
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      // Each target texel fetches its source: with w = 4 and flipX, x = 0, 1, 2, 3 read columns 3,
      // 2, 1, 0.
      int sx = flipX ? w - 1 - x : x, sy = flipY ? h - 1 - y : y;
      std::memcpy(&out[(static_cast<std::size_t>(y) * w + x) * 4], &px[(static_cast<std::size_t>(sy) * w + sx) * 4], 4);
    }
  SDL_Texture* t = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, w, h);
  if (!t) return nullptr;
  SDL_UpdateTexture(t, nullptr, out.data(), w * 4);
  _pixels += pixels;
  return _entries.emplace(key, Entry{t, frame, pixels, {}, {}}).first->second.texture;
}

const std::vector<std::uint8_t>* StretchCache::GetPixels(SDL_Renderer* renderer, const TextureData& data,
                                                         SDL_Texture* source, const SDL_Rect& src, int w, int h,
                                                         std::uint64_t frame, bool& made,
                                                         const std::vector<std::uint8_t>** blocks) {
  made = false;
  Entry* e = KeptPixels(renderer, data, source, src, w, h, frame, made);
  if (!e) return nullptr;
  if (blocks) {
    // Worked out on the first request and kept with the entry; an empty vector means it is not
    // done yet.
    if (e->blocks.empty()) e->blocks = TurnedCopy::Occupancy({e->rgba.data(), w, h});
    *blocks = &e->blocks;
  }
  return &e->rgba;
}

StretchCache::Entry* StretchCache::KeptPixels(SDL_Renderer* renderer, const TextureData& data, SDL_Texture* source,
                                              const SDL_Rect& src, int w, int h, std::uint64_t frame, bool& made) {
  if (data.filter != TextureFilter::Linear || w <= 0 || h <= 0) return nullptr;
  if (src.x < 0 || src.y < 0 || src.w <= 0 || src.h <= 0 || src.x + src.w > data.width || src.y + src.h > data.height)
    return nullptr;
  std::size_t pixels = static_cast<std::size_t>(w) * h;
  if (pixels > kPixelsMax / 4) return nullptr;
  // Variant 4 keeps these bytes apart from Get's entries: they have no texture, and under variant
  // 0 Get would find them and return that null.
  if (w == src.w && h == src.h) {
    // Not scaled: SDL turns the texels themselves.
    std::string key = Key(data, src, w, h, 4);
    if (Entry* e = Find(key, frame)) return e;
    Entry e{nullptr, frame, pixels, std::vector<std::uint8_t>(pixels * 4), {}};
    for (int y = 0; y < h; ++y)
      std::memcpy(&e.rgba[static_cast<std::size_t>(y) * w * 4],
                  &data.rgba[(static_cast<std::size_t>(src.y + y) * data.width + src.x) * 4],
                  static_cast<std::size_t>(w) * 4);
    _pixels += pixels;
    return &_entries.emplace(key, std::move(e)).first->second;
  }
  SDL_Texture* t = Get(renderer, data, source, src, w, h, frame, made);
  if (!t) return nullptr;
  Entry& e = _entries[Key(data, src, w, h, 0)];
  if (e.rgba.empty()) {
    std::vector<std::uint8_t> px(pixels * 4);
    // After a hit in Get the target is still the caller's, so it is set here. `made` is raised
    // before the read so that the caller restores its target even if reading fails; the texture
    // then stays and the next call tries again.
    SDL_SetRenderTarget(renderer, t);
    made = true;
    if (SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_RGBA32, px.data(), w * 4) != 0) return nullptr;
    e.rgba = std::move(px);
    _pixels += pixels;
    // The bytes count on top of the texture: a 100 × 50 stretch stands at 5,000 and, once read
    // back, at 10,000, which is what Trim later takes off.
    e.pixels += pixels;
  }
  return &e;
}

// Tint, mirroring and byte order are baked into the values, so they are part of the key and a new
// tint makes a new entry. A hit does not refresh the entry the pixels came from; that one may be
// trimmed first, since this one holds its own vector.
const std::vector<std::uint32_t>* StretchCache::GetAdded(SDL_Renderer* renderer, const TextureData& data,
                                                         SDL_Texture* source, const SDL_Rect& src, int w, int h,
                                                         bool mirrorX, bool mirrorY, const std::uint8_t tint[4],
                                                         const int byteOf[3], std::uint64_t frame, bool& made) {
  made = false;
  char key[160];
  std::snprintf(key, sizeof key, "%llu|%d|%d|%d|%d|%d|%d|%d%d|%u.%u.%u.%u|%d%d%d",
                static_cast<unsigned long long>(data.id), src.x, src.y, src.w, src.h, w, h, mirrorX, mirrorY, tint[0],
                tint[1], tint[2], tint[3], byteOf[0], byteOf[1], byteOf[2]);
  auto it = _added.find(key);
  if (it == _added.end()) {
    const std::vector<std::uint8_t>* px = GetPixels(renderer, data, source, src, w, h, frame, made);
    if (!px) return nullptr;
    Added a{TurnedCopy::Prepare({px->data(), w, h}, mirrorX, mirrorY, tint, byteOf), frame};
    // Counted before the move below, which empties `a.pixels`.
    _pixels += a.pixels.size();
    it = _added.emplace(key, std::move(a)).first;
  }
  it->second.lastUsed = frame;
  return &it->second.pixels;
}

// An entry last used at frame 100 stays through frame 130 and goes at 131. `tooMany` is fixed
// before the first erase, so over the total, whatever was not used in this very frame goes from
// both maps. `frame` must not run backwards: the difference is unsigned and would wrap to a huge
// age.
void StretchCache::Trim(std::uint64_t frame) {
  bool tooMany = _pixels > kPixelsMax;
  for (auto it = _entries.begin(); it != _entries.end();) {
    if (frame - it->second.lastUsed > kKeepFrames || (tooMany && it->second.lastUsed != frame)) {
      if (it->second.texture) SDL_DestroyTexture(it->second.texture);
      _pixels -= it->second.pixels;
      it = _entries.erase(it);
    } else {
      ++it;
    }
  }
  for (auto it = _added.begin(); it != _added.end();) {
    if (frame - it->second.lastUsed > kKeepFrames || (tooMany && it->second.lastUsed != frame)) {
      _pixels -= it->second.pixels.size();
      it = _added.erase(it);
    } else {
      ++it;
    }
  }
}

// SDL frees a renderer's textures along with it, so this, and the destructor that calls it, must
// run while the renderer still exists.
void StretchCache::Clear() {
  _added.clear();
  for (auto& [k, e] : _entries)
    if (e.texture) SDL_DestroyTexture(e.texture);
  _entries.clear();
  _pixels = 0;
}

}  // namespace umb
