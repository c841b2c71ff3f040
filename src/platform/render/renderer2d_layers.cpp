// Offscreen layers of the renderer: textures drawn into and then composed onto the frame.
#include "platform/render/renderer2d.h"

#include <SDL.h>

#include <algorithm>
#include <stdexcept>
#include <string>

namespace umb {

namespace {
[[noreturn]] void Fail(const char* what) { throw std::runtime_error(std::string(what) + ": " + SDL_GetError()); }
}  // namespace

// A layer's id is its index in `_layers`, so a released slot is reused in place and the other ids
// stay put. An id kept after its release can therefore come to name a newer layer. No texture is
// made here; BeginLayer does that on first use.
int Renderer2D::CreateLayer(Vec2i size) {
  Layer fresh{nullptr, {std::max(1, size.x), std::max(1, size.y)}, false};
  for (std::size_t i = 0; i < _layers.size(); ++i)
    if (_layers[i].released) {
      _layers[i] = fresh;
      return static_cast<int>(i);
    }
  _layers.push_back(fresh);
  return static_cast<int>(_layers.size()) - 1;
}

// The slot stays in the list, marked for CreateLayer to reuse, because erasing it would shift the
// ids above it. The active layer is ended first so that the renderer is not left targeting a
// destroyed texture.
void Renderer2D::ReleaseLayer(int layer) {
  if (layer < 0 || layer >= static_cast<int>(_layers.size())) return;
  if (layer == _activeLayer) EndLayer();
  Layer& l = _layers[static_cast<std::size_t>(layer)];
  if (l.texture) SDL_DestroyTexture(l.texture);
  l = {nullptr, {1, 1}, true};
}

Vec2i Renderer2D::LayerSize(int layer) const {
  if (layer < 0 || layer >= static_cast<int>(_layers.size())) return {0, 0};
  return _layers[static_cast<std::size_t>(layer)].size;
}

void Renderer2D::ResizeLayer(int layer, Vec2i size) {
  if (layer < 0 || layer >= static_cast<int>(_layers.size())) return;
  if (layer == _activeLayer) EndLayer();
  Layer& l = _layers[static_cast<std::size_t>(layer)];
  size = {std::max(1, size.x), std::max(1, size.y)};
  // An unchanged size keeps the texture and its picture. A new size drops both, and DrawLayer then
  // draws nothing until BeginLayer has made a texture again.
  if (l.size == size) return;
  if (l.texture) SDL_DestroyTexture(l.texture);
  l = {nullptr, size};
}

// Layers do not nest: beginning a second one simply takes over the target, and EndLayer goes back
// to the frame, not to the earlier layer.
void Renderer2D::BeginLayer(int layer, Rgba clear) {
  if (layer < 0 || layer >= static_cast<int>(_layers.size())) throw std::out_of_range("no such render layer");
  Layer& l = _layers[static_cast<std::size_t>(layer)];
  if (!l.texture) {
    l.texture = SDL_CreateTexture(_renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, l.size.x, l.size.y);
    if (!l.texture) Fail("SDL_CreateTexture(target)");
    SDL_SetTextureScaleMode(l.texture, SDL_ScaleModeLinear);
  }
  SDL_SetRenderTarget(_renderer, l.texture);
  _activeLayer = layer;
  // A clip rectangle meant for the frame would cut what is drawn into the layer; EndLayer calls
  // ApplyClip once the frame is the target again.
  SDL_RenderSetClipRect(_renderer, nullptr);
  Clear(clear);
}

void Renderer2D::EndLayer() {
  if (_activeLayer < 0) return;
  SDL_SetRenderTarget(_renderer, nullptr);
  _activeLayer = -1;
  ApplyClip();
}

void Renderer2D::DrawLayer(int layer, ScreenRect dst, BlendMode blend) {
  if (layer < 0 || layer >= static_cast<int>(_layers.size())) return;
  Layer& l = _layers[static_cast<std::size_t>(layer)];
  if (!l.texture) return;
  SDL_SetTextureColorMod(l.texture, 255, 255, 255);
  SDL_SetTextureAlphaMod(l.texture, 255);
  SDL_FRect d{dst.x, dst.y, dst.w, dst.h};
  int w = static_cast<int>(d.w), h = static_cast<int>(d.h);
  // MultiplyByLayer changes the screen's own pixels, so it fits only while no layer is the target.
  // When it returns false, the SDL copies below do the work.
  if (_software && _onePassMultiply && blend == BlendMode::Multiply && _activeLayer < 0 && w > 0 && h > 0 &&
      MultiplyByLayer(l.texture, l.size, {static_cast<int>(d.x), static_cast<int>(d.y), w, h}))
    return;
  if (_software && _keepStretched && blend != BlendMode::Opaque && _activeLayer < 0 && w > 0 && h > 0 && (w != l.size.x || h != l.size.y)) {
    // SDL stretches a blended layer into a new scratch surface on every copy; one kept scratch layer does the same
    // work without allocating a frame-sized surface each time.
    if (!_layerScratch || _layerScratchSize != Vec2i{w, h}) {
      if (_layerScratch) SDL_DestroyTexture(_layerScratch);
      _layerScratch = SDL_CreateTexture(_renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
      _layerScratchSize = {w, h};
    }
    if (_layerScratch) {
      // Without blending, the stretched copy replaces everything the scratch holds from its last
      // use, alpha included.
      SDL_SetTextureBlendMode(l.texture, SDL_BLENDMODE_NONE);
      SDL_SetRenderTarget(_renderer, _layerScratch);
      SDL_RenderSetClipRect(_renderer, nullptr);
      SDL_RenderCopy(_renderer, l.texture, nullptr, nullptr);
      RestoreTarget();
      SDL_SetTextureColorMod(_layerScratch, 255, 255, 255);
      SDL_SetTextureAlphaMod(_layerScratch, 255);
      ApplyBlend(_layerScratch, blend);
      // Drawn at the scratch's own size, so this copy only blends and does not stretch again: a
      // 1280.5 x 720 destination uses a 1280 x 720 scratch.
      SDL_FRect whole{d.x, d.y, static_cast<float>(w), static_cast<float>(h)};
      SDL_RenderCopyF(_renderer, _layerScratch, nullptr, &whole);
      return;
    }
  }
  ApplyBlend(l.texture, blend);
  SDL_RenderCopyF(_renderer, l.texture, nullptr, &d);
}

void Renderer2D::DrawLightMap(int layer, Rgba ambient, const TextureHandle& picture,
                              const std::vector<LightPool>& pools, ScreenRect dst) {
  if (layer < 0 || layer >= static_cast<int>(_layers.size())) return;
  // When this succeeds, the layer lends only its size; its texture is neither drawn into nor
  // updated.
  if (DrawOwnLightMap(_layers[static_cast<std::size_t>(layer)].size, ambient, picture, pools, dst)) return;
  BeginLayer(layer, ambient);
  for (const LightPool& p : pools)
    DrawTexture(picture, {}, p.dst, p.color, 0, {-1, -1}, false, false, BlendMode::Additive);
  // The layer must be ended before it is drawn, or it would still be the target of its own copy.
  EndLayer();
  DrawLayer(layer, dst, BlendMode::Multiply);
}

}  // namespace umb
