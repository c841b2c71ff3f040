// Copies the software renderer does in place or from kept pictures instead of SDL's own way, with SDL's pixels.
#include "platform/render/renderer2d.h"

#include <SDL.h>

#include <cmath>
#include <cstring>

#include "platform/render/turned_copy.h"

namespace umb {

namespace {
SDL_Color ToColor(Rgba c) {
  auto byte = [](float v) { return static_cast<Uint8>(std::lround(Clamp01(v) * 255.0f)); };
  return {byte(c.r), byte(c.g), byte(c.b), byte(c.a)};
}
}  // namespace

bool Renderer2D::DrawMirrored(const TextureData& data, const SDL_Rect& src, const SDL_FRect& dst,
                              SDL_Color c, float rotation, SDL_FPoint center, int flip, BlendMode blend) {
  if (!_software || !_keepStretched || (blend != BlendMode::Normal && blend != BlendMode::Additive)) return false;
  // A half turn about the middle is both mirrors at once; SDL moves the same whole texels for either.
  if (rotation != 0) {
    if (std::fabs(std::fabs(rotation) - 180) > 1e-3f || center.x != dst.w * 0.5f || center.y != dst.h * 0.5f)
      return false;
    flip ^= SDL_FLIP_HORIZONTAL | SDL_FLIP_VERTICAL;
  }
  int w = static_cast<int>(dst.w), h = static_cast<int>(dst.h);
  if (w <= 0 || h <= 0) return false;
  // SDL places a turned copy by its far edge, a pixel off its mirror for some fractional sizes.
  if (rotation != 0 && (dst.w != static_cast<float>(w) || dst.h != static_cast<float>(h))) return false;
  SDL_Texture* t = _stretched.GetMirrored(_renderer, data, src, w, h, (flip & SDL_FLIP_HORIZONTAL) != 0,
                                          (flip & SDL_FLIP_VERTICAL) != 0, _frame);
  if (!t) return false;
  // Mirrored, SDL blends the moved texels at the copy's whole-pixel corner, without scaling.
  SDL_SetTextureColorMod(t, c.r, c.g, c.b);
  SDL_SetTextureAlphaMod(t, c.a);
  ApplyBlend(t, blend);
  SDL_FRect whole{dst.x, dst.y, static_cast<float>(w), static_cast<float>(h)};
  SDL_RenderCopyF(_renderer, t, nullptr, &whole);
  return true;
}

SDL_Surface* Renderer2D::Screen() const {
  SDL_Surface* screen = _surface ? _surface : (_window ? SDL_GetWindowSurface(_window) : nullptr);
  return screen && screen->format->BytesPerPixel == 4 ? screen : nullptr;
}

bool Renderer2D::LockScreen(PixelTarget& target) {
  SDL_Surface* screen = Screen();
  if (!screen) return false;
  // What SDL has queued must land before the pixels are read and changed here.
  SDL_RenderFlush(_renderer);
  if (SDL_MUSTLOCK(screen) && SDL_LockSurface(screen) != 0) return false;
  target.pixels = static_cast<std::uint8_t*>(screen->pixels);
  target.pitch = screen->pitch;
  target.width = screen->w;
  target.height = screen->h;
  target.byteOf[0] = screen->format->Rshift / 8;
  target.byteOf[1] = screen->format->Gshift / 8;
  target.byteOf[2] = screen->format->Bshift / 8;
  target.alphaByte = screen->format->Amask ? screen->format->Ashift / 8 : -1;
  target.clip = {0, 0, screen->w, screen->h};
  if (SDL_RenderIsClipEnabled(_renderer)) {
    SDL_Rect c;
    SDL_RenderGetClipRect(_renderer, &c);
    target.clip = {c.x, c.y, c.w, c.h};
  }
  _lockedScreen = screen;
  return true;
}

void Renderer2D::UnlockScreen() {
  if (_lockedScreen && SDL_MUSTLOCK(_lockedScreen)) SDL_UnlockSurface(_lockedScreen);
  _lockedScreen = nullptr;
}

bool Renderer2D::AddInPlace(const TextureData& data, SDL_Texture* texture, const SDL_Rect& src, int x, int y, int w,
                            int h, bool mirrorX, bool mirrorY, SDL_Color c) {
  SDL_Surface* screen = Screen();
  if (!screen) return false;
  const int byteOf[3] = {screen->format->Rshift / 8, screen->format->Gshift / 8, screen->format->Bshift / 8};
  const std::uint8_t tint[4] = {c.r, c.g, c.b, c.a};
  bool made = false;
  const std::vector<std::uint32_t>* added =
      _stretched.GetAdded(_renderer, data, texture, src, w, h, mirrorX, mirrorY, tint, byteOf, _frame, made);
  if (made) RestoreTarget();
  PixelTarget target;
  if (!added || !LockScreen(target)) return false;
  TurnedCopy::AddPrepared(target, added->data(), w, h, x, y);
  UnlockScreen();
  return true;
}

bool Renderer2D::DrawUprightBlended(const TextureData& data, SDL_Texture* texture, const SDL_Rect& src,
                                    const SDL_FRect& dst, SDL_Color c) {
  if (!_software || !_keepStretched || _activeLayer >= 0) return false;
  // SDL cuts the copy's place and size to whole pixels.
  const int x = static_cast<int>(dst.x), y = static_cast<int>(dst.y);
  const int w = static_cast<int>(dst.w), h = static_cast<int>(dst.h);
  if (w <= 0 || h <= 0) return false;
  if ((w != src.w || h != src.h) && !StretchedCopyIsExact(x, y, w, h)) return false;
  bool made = false;
  const std::vector<std::uint8_t>* px = _stretched.GetPixels(_renderer, data, texture, src, w, h, _frame, made);
  if (made) RestoreTarget();
  PixelTarget target;
  if (!px || !LockScreen(target)) return false;
  const std::uint8_t tint[4] = {c.r, c.g, c.b, c.a};
  TurnedCopy::Blend(target, {px->data(), w, h}, x, y, tint);
  UnlockScreen();
  return true;
}

bool Renderer2D::DrawUprightAdditive(const TextureData& data, SDL_Texture* texture, const SDL_Rect& src,
                                     const SDL_FRect& dst, SDL_Color c) {
  if (!_software || !_keepStretched || _activeLayer >= 0) return false;
  // SDL cuts the copy's place and size to whole pixels.
  const int x = static_cast<int>(dst.x), y = static_cast<int>(dst.y);
  const int w = static_cast<int>(dst.w), h = static_cast<int>(dst.h);
  if (w <= 0 || h <= 0) return false;
  if ((w != src.w || h != src.h) && !StretchedCopyIsExact(x, y, w, h)) return false;
  return AddInPlace(data, texture, src, x, y, w, h, false, false, c);
}

bool Renderer2D::DrawTurnedAdditive(const TextureData& data, SDL_Texture* texture, const SDL_Rect& src,
                                    const SDL_FRect& dst, SDL_Color c, float rotation, SDL_FPoint center, int flip,
                                    BlendMode blend) {
  if (!_software || !_keepStretched || blend != BlendMode::Additive || _activeLayer >= 0) return false;
  const double angle = -static_cast<double>(rotation);
  // Whole half turns and mirrors SDL makes by moving texels, other quarter turns likewise (not done here), any
  // other angle by sampling.
  const bool halfTurns = std::fmod(angle, 180.0) == 0;
  if (!halfTurns && std::fmod(angle, 90.0) == 0) return false;
  if (angle == 0 && flip == 0) return false;
  // SDL cuts the copy's place and size to whole pixels before it scales and turns.
  const int x = static_cast<int>(dst.x), y = static_cast<int>(dst.y);
  const int w = static_cast<int>(dst.w), h = static_cast<int>(dst.h);
  if (w < 2 || h < 2) return false;
  const bool flipX = (flip & SDL_FLIP_HORIZONTAL) != 0, flipY = (flip & SDL_FLIP_VERTICAL) != 0;
  if (halfTurns) {
    // Placed where the turned corners fall, whole pixels outward (a pixel off the mirror for some sizes).
    PixelRect b = TurnedCopy::Bounds(w, h, angle, center.x, center.y);
    bool turned = std::fmod(angle, 360.0) != 0;
    return AddInPlace(data, texture, src, x + b.x, y + b.y, w, h, flipX != turned, flipY != turned, c);
  }
  bool made = false;
  const std::vector<std::uint8_t>* blocks = nullptr;
  const std::vector<std::uint8_t>* scaled =
      _stretched.GetPixels(_renderer, data, texture, src, w, h, _frame, made, &blocks);
  if (made) RestoreTarget();
  PixelTarget target;
  if (!scaled || !LockScreen(target)) return false;
  const std::uint8_t tint[4] = {c.r, c.g, c.b, c.a};
  TurnedCopy::Add(target, {scaled->data(), w, h, blocks->data()}, x, y, angle, center.x, center.y, flipX, flipY, tint);
  UnlockScreen();
  return true;
}

bool Renderer2D::MultiplyByLayer(SDL_Texture* layer, Vec2i size, const PixelRect& dst) {
  SDL_Surface* screen = _surface ? _surface : (_window ? SDL_GetWindowSurface(_window) : nullptr);
  if (!screen || screen->format->BytesPerPixel != 4 || size.x <= 0 || size.y <= 0) return false;
  // What SDL has queued must land before the pixels are read and changed here.
  SDL_RenderFlush(_renderer);
  _layerPixels.resize(static_cast<std::size_t>(size.x) * size.y * 4);
  SDL_SetRenderTarget(_renderer, layer);
  int read = SDL_RenderReadPixels(_renderer, nullptr, screen->format->format, _layerPixels.data(), size.x * 4);
  RestoreTarget();
  if (read != 0) return false;
  LightMultiply::Target target;
  target.pixels = static_cast<std::uint8_t*>(screen->pixels);
  target.pitch = screen->pitch;
  target.width = screen->w;
  target.height = screen->h;
  const Uint32 colour = screen->format->Rmask | screen->format->Gmask | screen->format->Bmask;
  for (int b = 0; b < 4; ++b) target.colourByte[b] = ((colour >> (8 * b)) & 0xFF) != 0;
  PixelRect clip{0, 0, screen->w, screen->h};
  if (SDL_RenderIsClipEnabled(_renderer)) {
    SDL_Rect c;
    SDL_RenderGetClipRect(_renderer, &c);
    clip = {c.x, c.y, c.w, c.h};
  }
  if (SDL_MUSTLOCK(screen) && SDL_LockSurface(screen) != 0) return false;
  _lightMultiply.Apply(target, _layerPixels.data(), size, dst, clip);
  if (SDL_MUSTLOCK(screen)) SDL_UnlockSurface(screen);
  return true;
}

bool Renderer2D::DrawOwnLightMap(Vec2i size, Rgba ambient, const TextureHandle& picture,
                                 const std::vector<LightPool>& pools, ScreenRect dst) {
  if (!_software || !_keepStretched || !_onePassMultiply || _activeLayer >= 0 || !picture) return false;
  SDL_Surface* screen = Screen();
  const TextureData* data = picture.data();
  SDL_Texture* texture = Upload(picture);
  // A one-colour picture is drawn by SDL as a filled rectangle, placed its own way.
  if (!screen || !data || data->uniformOpaque || !texture || size.x <= 0 || size.y <= 0) return false;
  const int w = static_cast<int>(dst.w), h = static_cast<int>(dst.h);
  if (w <= 0 || h <= 0) return true;
  PixelTarget map;
  map.byteOf[0] = screen->format->Rshift / 8;
  map.byteOf[1] = screen->format->Gshift / 8;
  map.byteOf[2] = screen->format->Bshift / 8;
  // The layer's clear, in the bytes the layer read back in the screen's format would have.
  const SDL_Color clear = ToColor(ambient);
  std::uint8_t px[4] = {255, 255, 255, 255};
  px[map.byteOf[0]] = clear.r, px[map.byteOf[1]] = clear.g, px[map.byteOf[2]] = clear.b;
  _lightMap.resize(static_cast<std::size_t>(size.x) * size.y * 4);
  for (std::size_t i = 0; i < _lightMap.size(); i += 4) std::memcpy(&_lightMap[i], px, 4);
  map.pixels = _lightMap.data();
  map.pitch = size.x * 4;
  map.width = size.x;
  map.height = size.y;
  map.clip = {0, 0, size.x, size.y};
  const SDL_Rect whole{0, 0, data->width, data->height};
  for (const LightPool& p : pools) {
    // As the layer's own additive copy: cut to whole pixels, nothing for an empty one or a clear picture.
    const int x = static_cast<int>(p.dst.x), y = static_cast<int>(p.dst.y);
    const int pw = static_cast<int>(p.dst.w), ph = static_cast<int>(p.dst.h);
    const SDL_Color c = ToColor(p.color);
    if (pw <= 0 || ph <= 0 || p.dst.w <= 0 || p.dst.h <= 0 || IsClear(*data, whole)) continue;
    if (x >= size.x || y >= size.y || x + pw <= 0 || y + ph <= 0) continue;
    const std::uint8_t tint[4] = {c.r, c.g, c.b, c.a};
    bool made = false;
    const std::vector<std::uint32_t>* added =
        _stretched.GetAdded(_renderer, *data, texture, whole, pw, ph, false, false, tint, map.byteOf, _frame, made);
    if (made) RestoreTarget();
    if (!added) return false;
    TurnedCopy::AddPrepared(map, added->data(), pw, ph, x, y);
  }
  PixelTarget target;
  if (!LockScreen(target)) return false;
  LightMultiply::Target t;
  t.pixels = target.pixels;
  t.pitch = target.pitch;
  t.width = target.width;
  t.height = target.height;
  const Uint32 colour = screen->format->Rmask | screen->format->Gmask | screen->format->Bmask;
  for (int b = 0; b < 4; ++b) t.colourByte[b] = ((colour >> (8 * b)) & 0xFF) != 0;
  _lightMultiply.Apply(t, _lightMap.data(), size, {static_cast<int>(dst.x), static_cast<int>(dst.y), w, h},
                       target.clip);
  UnlockScreen();
  return true;
}

}  // namespace umb
