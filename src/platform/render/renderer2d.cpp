/*
 * Draws pictures, shapes and text with SDL, into a window or a headless surface. A frame runs from
 * BeginFrame, which clears the target and the clip stack, through the draw calls to EndFrame,
 * which presents it and drops unused textures. Pictures go through DrawTexture, which skips what
 * cannot touch the target and picks the cheapest drawing that fits; shapes become triangles in
 * DrawGeometry. SDL textures are kept by texture id and belong to the one SDL renderer, and a draw
 * call that changes SDL's draw blend mode puts it back to plain blending.
 */
#include "platform/render/renderer2d.h"

#include "platform/render/shape_mesh.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <stdexcept>

#include "platform/log/debug.h"

namespace umb {

namespace {

Uint8 ToByte(float v) { return static_cast<Uint8>(std::lround(Clamp01(v) * 255.0f)); }

SDL_BlendMode ToSdl(BlendMode b) {
  switch (b) {
    case BlendMode::Additive: return SDL_BLENDMODE_ADD;
    case BlendMode::Multiply: return SDL_BLENDMODE_MOD;
    case BlendMode::Opaque: return SDL_BLENDMODE_NONE;
    default: return SDL_BLENDMODE_BLEND;
  }
}

SDL_Color ToColor(Rgba c) { return {ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)}; }

[[noreturn]] void Fail(const char* what) { throw std::runtime_error(std::string(what) + ": " + SDL_GetError()); }
}  // namespace

// Builds either a software renderer over a memory surface or a window with an SDL renderer. A
// failure throws halfway through, and the destructor then frees what was already made, which is
// why it tests the handles for null.
std::unique_ptr<Renderer2D> Renderer2D::Create(const RenderOptions& o) {
  std::unique_ptr<Renderer2D> r(new Renderer2D());
  int w = std::max(1, o.width), h = std::max(1, o.height);
  r->_headless = o.headless;
  if (o.headless) {
    r->_surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!r->_surface) Fail("SDL_CreateRGBSurfaceWithFormat");
    r->_renderer = SDL_CreateSoftwareRenderer(r->_surface);
    if (!r->_renderer) Fail("SDL_CreateSoftwareRenderer");
    r->_software = true;
  } else {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) Fail("SDL_InitSubSystem(video)");
    Uint32 flags = SDL_WINDOW_RESIZABLE | (o.fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    SDL_Rect usable;
    if (o.fitDisplay && !o.fullscreen && SDL_GetDisplayUsableBounds(0, &usable) == 0) {
      Vec2i fitted = FitToArea({w, h}, {usable.w, usable.h});
      w = fitted.x;
      h = fitted.y;
    }
    r->_window = SDL_CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h, flags);
    if (!r->_window) Fail("SDL_CreateWindow");
    if (!o.iconFile.empty()) {
      // A missing icon costs the window its picture in the task bar, nothing more.
      if (SDL_Surface* icon = IMG_Load(o.iconFile.c_str())) {
        SDL_SetWindowIcon(r->_window, icon);
        SDL_FreeSurface(icon);
      } else {
        Debug::Log("Window icon " + o.iconFile + " cannot be read: " + IMG_GetError());
      }
    }
    r->_fullscreen = o.fullscreen;
    if (!o.forceSoftware) {
      Uint32 rf = SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE | (o.vsync ? SDL_RENDERER_PRESENTVSYNC : 0);
      // A failure here is not fatal: the pointer stays null and the software renderer below is
      // tried, just as with forceSoftware.
      r->_renderer = SDL_CreateRenderer(r->_window, -1, rf);
    }
    if (!r->_renderer) {
      // The software renderer draws into the window's own surface; left to itself SDL would show that surface
      // through an OpenGL texture (a software GL where there is no GPU: a slower copy, and tens of megabytes of
      // GL libraries loaded for nothing).
      SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
      r->_renderer = SDL_CreateRenderer(r->_window, -1, SDL_RENDERER_SOFTWARE);
      r->_software = true;
    }
    if (!r->_renderer) Fail("SDL_CreateRenderer");
    // SDL turns text input on with the video system; it stays off until a text field asks for it.
    SDL_StopTextInput();
  }
  SDL_SetRenderDrawBlendMode(r->_renderer, SDL_BLENDMODE_BLEND);
  return r;
}

// SDL frees a renderer's textures together with it, so the textures go first, then the renderer,
// and last the surface or window it draws into.
Renderer2D::~Renderer2D() {
  for (auto& [id, u] : _textures) SDL_DestroyTexture(u.texture);
  _textCache.Clear();
  _stretched.Clear();
  if (_layerScratch) SDL_DestroyTexture(_layerScratch);
  for (auto& l : _layers)
    if (l.texture) SDL_DestroyTexture(l.texture);
  if (_renderer) SDL_DestroyRenderer(_renderer);
  if (_surface) SDL_FreeSurface(_surface);
  if (_window) SDL_DestroyWindow(_window);
}

// While a layer is being drawn its size is the output size; callers that need the screen's must
// ask outside a layer.
Vec2i Renderer2D::OutputSize() const {
  int w = 0, h = 0;
  if (_activeLayer >= 0) return _layers[static_cast<std::size_t>(_activeLayer)].size;
  if (_renderer) SDL_GetRendererOutputSize(_renderer, &w, &h);
  return {w, h};
}

// A layer left open is ended first, so that the clear reaches the screen and not the layer, and
// clips left over are dropped. The frame number goes up here and serves the caches as their clock.
void Renderer2D::BeginFrame(Rgba clear) {
  ++_frame;
  if (_activeLayer >= 0) EndLayer();
  _clips.clear();
  ApplyClip();
  Clear(clear);
}

void Renderer2D::EndFrame() {
  if (_activeLayer >= 0) EndLayer();
  if (_window) SDL_RenderPresent(_renderer);
  DropUnused();
}

void Renderer2D::Clear(Rgba c) {
  SDL_Color s = ToColor(c);
  SDL_SetRenderDrawColor(_renderer, s.r, s.g, s.b, s.a);
  SDL_RenderClear(_renderer);
}

void Renderer2D::SetFullscreen(bool fullscreen) {
  if (!_window || fullscreen == _fullscreen) return;
  if (SDL_SetWindowFullscreen(_window, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) == 0) _fullscreen = fullscreen;
}

void Renderer2D::SetTitle(const std::string& title) {
  if (_window) SDL_SetWindowTitle(_window, title.c_str());
}

void Renderer2D::ResizeHeadless(int width, int height) {
  if (!_headless) return;
  width = std::max(1, width);
  height = std::max(1, height);
  // Textures belong to one SDL renderer, so a new surface means uploading everything again.
  for (auto& [id, u] : _textures) SDL_DestroyTexture(u.texture);
  _textures.clear();
  _textCache.Clear();
  _stretched.Clear();
  if (_layerScratch) SDL_DestroyTexture(_layerScratch);
  _layerScratch = nullptr;
  // The entries stay, with a null texture, so that layer numbers given out before still index the
  // list.
  for (auto& l : _layers)
    if (l.texture) { SDL_DestroyTexture(l.texture); l.texture = nullptr; }
  _activeLayer = -1;
  SDL_DestroyRenderer(_renderer);
  SDL_FreeSurface(_surface);
  _surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!_surface) Fail("SDL_CreateRGBSurfaceWithFormat");
  _renderer = SDL_CreateSoftwareRenderer(_surface);
  if (!_renderer) Fail("SDL_CreateSoftwareRenderer");
  SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_BLEND);
  _clips.clear();
}

// Returns the SDL copy of a picture, made on first use and kept by id. A kept copy is not uploaded
// again, so the pixels behind an id must not change. A failed creation is not remembered and is
// tried again at the next draw.
SDL_Texture* Renderer2D::Upload(const TextureHandle& texture) {
  const TextureData* d = texture.data();
  if (!d) return nullptr;
  auto it = _textures.find(d->id);
  if (it != _textures.end()) return it->second.texture;
  SDL_Texture* t = SDL_CreateTexture(_renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, d->width, d->height);
  if (!t) return nullptr;
  SDL_UpdateTexture(t, nullptr, d->rgba.data(), d->width * 4);
  SDL_SetTextureScaleMode(t, d->filter == TextureFilter::Nearest ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
  // The weak reference does not keep the picture alive; DropUnused frees the SDL copy once the
  // last handle is gone.
  _textures[d->id] = {texture.weak(), t};
  return t;
}

void Renderer2D::ApplyBlend(SDL_Texture* texture, BlendMode blend) { SDL_SetTextureBlendMode(texture, ToSdl(blend)); }

// Tries the cheap ways in turn and returns at the first that fits: nothing at all, a filled
// rectangle, an upright special case, a kept stretched copy; a plain or turned SDL copy comes
// last. An empty `src` means the whole texture, and a negative pivot coordinate the middle of
// `dst` on that axis. Rotation is in degrees, counterclockwise on the screen.
void Renderer2D::DrawTexture(const TextureHandle& texture, ScreenRect src, ScreenRect dst, Rgba color, float rotation,
                             Vec2 pivot, bool flipX, bool flipY, BlendMode blend) {
  if (dst.w == 0 || dst.h == 0) return;
  // Mirrored destination rectangles arrive from negative scales; SDL wants positive sizes and flip flags.
  if (dst.w < 0) { dst.x += dst.w; dst.w = -dst.w; flipX = !flipX; }
  // A height of -30 at y 100 becomes y 70 with height 30, and toggling the flag lets two
  // mirrorings cancel.
  if (dst.h < 0) { dst.y += dst.h; dst.h = -dst.h; flipY = !flipY; }
  if (!MayTouchTarget(dst, rotation, pivot)) return;
  SDL_Color c = ToColor(color);
  const TextureData* data = texture.data();
  if (data && data->uniformOpaque && rotation == 0 && c.a == 255 && blend != BlendMode::Multiply) {
    // One colour, scaled or not, is a filled rectangle: the same pixels (SDL places both alike), without the
    // scaled copy that the software renderer makes at full size when the rectangle leaves the target.
    auto mod = [](Uint8 texel, Uint8 m) { return static_cast<Uint8>(texel * m / 255); };
    // Opaque over anything is a plain overwrite, which SDL fills far faster than it blends.
    SDL_SetRenderDrawBlendMode(_renderer, blend == BlendMode::Additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_NONE);
    // Every texel is alike, so the first one stands for all. The tint is cut down to whole values:
    // 200 tinted by 128 gives 25600 / 255 = 100.
    SDL_SetRenderDrawColor(_renderer, mod(data->rgba[0], c.r), mod(data->rgba[1], c.g), mod(data->rgba[2], c.b), 255);
    SDL_FRect r{dst.x, dst.y, dst.w, dst.h};
    SDL_RenderFillRectF(_renderer, &r);
    SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_BLEND);
    return;
  }
  SDL_Texture* t = Upload(texture);
  if (!t) return;
  SDL_Rect s{0, 0, texture.width(), texture.height()};
  if (src.w > 0 && src.h > 0)
    s = {static_cast<int>(std::lround(src.x)), static_cast<int>(std::lround(src.y)), static_cast<int>(std::lround(src.w)),
         static_cast<int>(std::lround(src.h))};
  // Blending or adding nothing leaves every pixel as it was: the clear middle of an outline is not drawn.
  if (data && (blend == BlendMode::Normal || blend == BlendMode::Additive) && IsClear(*data, s)) return;
  SDL_FRect d{dst.x, dst.y, dst.w, dst.h};
  SDL_SetTextureColorMod(t, c.r, c.g, c.b);
  SDL_SetTextureAlphaMod(t, c.a);
  ApplyBlend(t, blend);
  int flip = (flipX ? SDL_FLIP_HORIZONTAL : 0) | (flipY ? SDL_FLIP_VERTICAL : 0);
  if (rotation == 0 && flip == 0) {
    if (blend == BlendMode::Additive && data && DrawUprightAdditive(*data, t, s, d, c)) return;
    if (blend == BlendMode::Normal && data && DrawUprightBlended(*data, t, s, d, c)) return;
    // SDL places a copy at whole pixels, cutting the fractions off.
    int w = static_cast<int>(d.w), h = static_cast<int>(d.h);
    if (_software && _keepStretched && data && (w != s.w || h != s.h) && w > 0 && h > 0 &&
        StretchedCopyIsExact(static_cast<int>(d.x), static_cast<int>(d.y), w, h)) {
      bool made = false;
      SDL_Texture* stretched = _stretched.Get(_renderer, *data, t, s, w, h, _frame, made);
      // Making the stretched picture may leave another render target set, so the current one and
      // its clip come back before the copy.
      if (made) RestoreTarget();
      if (stretched) {
        // The software renderer stretches the picture to a scratch surface and blends that without scaling on
        // every copy; kept stretched, the copy is that last blend alone, with the very same pixels.
        SDL_SetTextureColorMod(stretched, c.r, c.g, c.b);
        SDL_SetTextureAlphaMod(stretched, c.a);
        ApplyBlend(stretched, blend);
        SDL_FRect whole{d.x, d.y, static_cast<float>(w), static_cast<float>(h)};
        SDL_RenderCopyF(_renderer, stretched, nullptr, &whole);
        return;
      }
    }
    SDL_RenderCopyF(_renderer, t, &s, &d);
    return;
  }
  SDL_FPoint center{pivot.x < 0 ? dst.w * 0.5f : pivot.x, pivot.y < 0 ? dst.h * 0.5f : pivot.y};
  // `data` is set by now, since Upload gives no texture without it. Both helpers return true when
  // they have drawn, which leaves SDL's general turned copy as the last resort.
  if (DrawMirrored(*data, s, d, c, rotation, center, flip, blend)) return;
  if (DrawTurnedAdditive(*data, t, s, d, c, rotation, center, flip, blend)) return;
  // SDL turns clockwise for positive angles, the callers counterclockwise, hence the minus.
  SDL_RenderCopyExF(_renderer, t, &s, &d, -rotation, &center, static_cast<SDL_RendererFlip>(flip));
}

void Renderer2D::RestoreTarget() {
  if (_activeLayer >= 0) {
    SDL_SetRenderTarget(_renderer, _layers[static_cast<std::size_t>(_activeLayer)].texture);
    SDL_RenderSetClipRect(_renderer, nullptr);
  } else {
    SDL_SetRenderTarget(_renderer, nullptr);
    ApplyClip();
  }
}

// Tells whether every texel of the part has alpha 0. The scan is done once and the answer kept by
// picture id and rectangle, so later draws cost a lookup.
bool Renderer2D::IsClear(const TextureData& data, const SDL_Rect& r) {
  char key[80];
  std::snprintf(key, sizeof key, "%llu|%d|%d|%d|%d", static_cast<unsigned long long>(data.id), r.x, r.y, r.w, r.h);
  auto it = _clearParts.find(key);
  if (it != _clearParts.end()) return it->second;
  // A part reaching outside the picture counts as not clear, so it is drawn and its texels are
  // never read here.
  bool clear = r.x >= 0 && r.y >= 0 && r.w > 0 && r.h > 0 && r.x + r.w <= data.width && r.y + r.h <= data.height;
  // Alpha is the fourth byte of a texel: in a picture 64 wide, x 2 and y 1 is byte (64 + 2) * 4 +
  // 3 = 267.
  for (int y = r.y; clear && y < r.y + r.h; ++y)
    for (int x = r.x; clear && x < r.x + r.w; ++x)
      clear = data.rgba[(static_cast<std::size_t>(y) * data.width + x) * 4 + 3] == 0;
  if (_clearParts.size() > 4096) _clearParts.clear();
  _clearParts.emplace(key, clear);
  return clear;
}

// Says whether copying the kept picture gives the pixels SDL's own scaled copy would give under
// the present clip. `false` sends DrawTexture back to the plain copy.
bool Renderer2D::StretchedCopyIsExact(int x, int y, int w, int h) const {
  if (_activeLayer >= 0 || _clips.empty()) return true;
  // SDL crops a scaled copy at a clip edge by rescaling the source part (a slightly other picture), unless the
  // copy also leaves the target, when it stretches the whole and crops that as a kept picture is cropped.
  Vec2i out = OutputSize();
  if (x < 0 || y < 0 || x + w > out.x || y + h > out.y) return true;
  const ScreenRect& c = _clips.back();
  // Rounded outward just as ApplyClip does it; the two must agree, or this would judge by another
  // clip than SDL uses.
  int cx0 = static_cast<int>(std::floor(c.x)), cy0 = static_cast<int>(std::floor(c.y));
  int cx1 = static_cast<int>(std::ceil(c.x + c.w)), cy1 = static_cast<int>(std::ceil(c.y + c.h));
  return x >= cx0 && y >= cy0 && x + w <= cx1 && y + h <= cy1;
}

ScreenRect Renderer2D::TargetArea() const {
  if (_activeLayer >= 0) {
    Vec2i s = _layers[static_cast<std::size_t>(_activeLayer)].size;
    return {0, 0, static_cast<float>(s.x), static_cast<float>(s.y)};
  }
  return CurrentClipRect();
}

// A quick test that leans towards yes: it may pass a rectangle that misses the target, since a
// turned one is judged by the box around its circle.
bool Renderer2D::MayTouchTarget(const ScreenRect& dst, float rotation, Vec2 pivot) const {
  float x0 = dst.x, y0 = dst.y, x1 = dst.x + dst.w, y1 = dst.y + dst.h;
  if (rotation != 0) {
    // However it turns about the pivot, the rectangle stays within its farthest corner's distance of it.
    Vec2 c{dst.x + (pivot.x < 0 ? dst.w * 0.5f : pivot.x), dst.y + (pivot.y < 0 ? dst.h * 0.5f : pivot.y)};
    // Taking the larger distance on each axis also holds for a pivot outside the rectangle. A 30
    // by 40 one turned about its middle gives 15 and 20, and so a radius of 25.
    float dx = std::max(c.x - dst.x, dst.x + dst.w - c.x), dy = std::max(c.y - dst.y, dst.y + dst.h - c.y);
    float r = std::sqrt(dx * dx + dy * dy);
    x0 = c.x - r, x1 = c.x + r, y0 = c.y - r, y1 = c.y + r;
  }
  // A pixel of margin: SDL rounds edges its own way.
  ScreenRect area = TargetArea();
  return x1 >= area.x - 1 && x0 <= area.x + area.w + 1 && y1 >= area.y - 1 && y0 <= area.y + area.h + 1;
}

void Renderer2D::DrawNineSlice(const TextureHandle& texture, ScreenRect dst, SliceBorder b, Rgba color,
                               float borderScale, BlendMode blend) {
  if (!texture) return;
  float tw = static_cast<float>(texture.width()), th = static_cast<float>(texture.height());
  float l = b.left * borderScale, r = b.right * borderScale, t = b.top * borderScale, bo = b.bottom * borderScale;
  // A rectangle smaller than its borders shrinks the borders evenly rather than overlapping them.
  if (l + r > dst.w && l + r > 0) { float k = dst.w / (l + r); l *= k; r *= k; }
  // Borders of 20 and 20 in a height of 30 give k = 0.75 and 15 each; the middle row is then empty
  // and is skipped below.
  if (t + bo > dst.h && t + bo > 0) { float k = dst.h / (t + bo); t *= k; bo *= k; }
  float sx[4] = {0, b.left, tw - b.right, tw}, sy[4] = {0, b.top, th - b.bottom, th};
  float dx[4] = {dst.x, dst.x + l, dst.x + dst.w - r, dst.x + dst.w};
  float dy[4] = {dst.y, dst.y + t, dst.y + dst.h - bo, dst.y + dst.h};
  for (int j = 0; j < 3; ++j)
    for (int i = 0; i < 3; ++i) {
      ScreenRect s{sx[i], sy[j], sx[i + 1] - sx[i], sy[j + 1] - sy[j]};
      ScreenRect d{dx[i], dy[j], dx[i + 1] - dx[i], dy[j + 1] - dy[j]};
      // Skipping empty parts is needed: DrawTexture would take an empty source as the whole
      // texture.
      if (s.w <= 0 || s.h <= 0 || d.w <= 0 || d.h <= 0) continue;
      DrawTexture(texture, s, d, color, 0, {-1, -1}, false, false, blend);
    }
}

void Renderer2D::DrawTextureQuad(const TextureHandle& texture, ScreenRect src, const Vec2 corners[4], Rgba color,
                                 BlendMode blend) {
  if (!texture) return;
  float tw = static_cast<float>(texture.width()), th = static_cast<float>(texture.height());
  if (src.w <= 0 || src.h <= 0) src = {0, 0, tw, th};
  DrawTextureQuadUv(texture, {src.x / tw, src.y / th}, {(src.x + src.w) / tw, (src.y + src.h) / th}, corners, color,
                    blend);
}

void Renderer2D::DrawTextureQuadUv(const TextureHandle& texture, Vec2 uv0, Vec2 uv1, const Vec2 corners[4],
                                   Rgba color, BlendMode blend) {
  if (!texture) return;
  const Vec2* c = corners;
  if (_software && _keepStretched && c[0].y == c[1].y && c[2].y == c[3].y && c[0].x == c[3].x && c[1].x == c[2].x &&
      c[0].x < c[1].x && c[0].y < c[3].y && uv0.x >= 0 && uv0.y >= 0 && uv1.x <= 1 && uv1.y <= 1) {
    // SDL's software renderer draws an upright textured rectangle as a scaled copy of the texels its coordinates
    // cut to; going that way here lets the copy use the kept stretched picture (the same pixels).
    float tw = static_cast<float>(texture.width()), th = static_cast<float>(texture.height());
    int x0 = static_cast<int>(uv0.x * tw), y0 = static_cast<int>(uv0.y * th);
    int x1 = static_cast<int>(uv1.x * tw), y1 = static_cast<int>(uv1.y * th);
    // A span under one texel can cut to nothing, and an empty source would mean the whole texture
    // to DrawTexture, so such a quad goes on as triangles.
    if (x1 > x0 && y1 > y0) {
      ScreenRect src{static_cast<float>(x0), static_cast<float>(y0), static_cast<float>(x1 - x0),
                     static_cast<float>(y1 - y0)};
      DrawTexture(texture, src, {c[0].x, c[0].y, c[1].x - c[0].x, c[3].y - c[0].y}, color, 0, {-1, -1}, false, false,
                  blend);
      return;
    }
  }
  std::vector<Vertex2D> v = {{corners[0], color, {uv0.x, uv0.y}}, {corners[1], color, {uv1.x, uv0.y}},
                             {corners[2], color, {uv1.x, uv1.y}}, {corners[3], color, {uv0.x, uv1.y}}};
  DrawGeometry(texture, v, {0, 1, 2, 0, 2, 3}, blend);
}

void Renderer2D::DrawGeometry(const TextureHandle& texture, const std::vector<Vertex2D>& vertices,
                              const std::vector<int>& indices, BlendMode blend) {
  if (vertices.empty()) return;
  SDL_Texture* t = nullptr;
  if (texture) {
    t = Upload(texture);
    if (!t) return;
    // The texture may still carry the tint of an earlier DrawTexture; here the colour comes from
    // the vertices alone.
    SDL_SetTextureColorMod(t, 255, 255, 255);
    SDL_SetTextureAlphaMod(t, 255);
    ApplyBlend(t, blend);
  } else {
    // Without a texture SDL takes the blending from the draw state, which is put back at the end.
    SDL_SetRenderDrawBlendMode(_renderer, ToSdl(blend));
  }
  std::vector<SDL_Vertex> sv(vertices.size());
  for (std::size_t i = 0; i < vertices.size(); ++i) {
    const auto& v = vertices[i];
    sv[i] = {{v.position.x, v.position.y}, ToColor(v.color), {v.uv.x, v.uv.y}};
  }
  SDL_RenderGeometry(_renderer, t, sv.data(), static_cast<int>(sv.size()), indices.empty() ? nullptr : indices.data(),
                     static_cast<int>(indices.size()));
  SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_BLEND);
}

void Renderer2D::FillRect(const ScreenRect& rect, Rgba color, BlendMode blend) {
  if (rect.w <= 0 || rect.h <= 0) return;
  SDL_Color c = ToColor(color);
  // An opaque colour blended over anything is that colour: SDL overwrites far faster than it blends.
  bool overwrite = blend == BlendMode::Normal && c.a == 255;
  SDL_SetRenderDrawBlendMode(_renderer, overwrite ? SDL_BLENDMODE_NONE : ToSdl(blend));
  SDL_SetRenderDrawColor(_renderer, c.r, c.g, c.b, c.a);
  SDL_FRect r{rect.x, rect.y, rect.w, rect.h};
  SDL_RenderFillRectF(_renderer, &r);
  SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_BLEND);
}

// The sides fit between the top and bottom strips, so a translucent colour is not laid twice on
// the corners: 100 by 50 with width 2 gives sides 46 high.
void Renderer2D::DrawRect(const ScreenRect& r, Rgba color, float width) {
  FillRect({r.x, r.y, r.w, width}, color);
  FillRect({r.x, r.y + r.h - width, r.w, width}, color);
  FillRect({r.x, r.y + width, width, r.h - 2 * width}, color);
  FillRect({r.x + r.w - width, r.y + width, width, r.h - 2 * width}, color);
}

void Renderer2D::DrawLine(Vec2 a, Vec2 b, Rgba color, float width, BlendMode blend) {
  DrawPolyline({a, b}, color, width, false, blend);
}

void Renderer2D::DrawPolyline(const std::vector<Vec2>& pts, Rgba color, float width, bool closed, BlendMode blend) {
  std::vector<Vertex2D> v;
  std::vector<int> idx;
  if (ShapeMesh::Polyline(pts, color, width, closed, v, idx)) DrawGeometry({}, v, idx, blend);
}

void Renderer2D::DrawCircle(Vec2 c, float radius, Rgba color, float width) {
  DrawPolyline(ShapeMesh::CirclePoints(c, radius), color, width, true);
}

void Renderer2D::FillCircle(Vec2 c, float radius, Rgba color, BlendMode blend) {
  std::vector<Vertex2D> v;
  std::vector<int> idx;
  if (ShapeMesh::Disc(c, radius, color, v, idx)) DrawGeometry({}, v, idx, blend);
}

// Each entry is already cut to the one below it, so a nested clip can only narrow the area and the
// top entry alone is what counts. Every push needs its pop.
void Renderer2D::PushClipRect(const ScreenRect& rect) {
  _clips.push_back(_clips.empty() ? rect : IntersectRects(_clips.back(), rect));
  ApplyClip();
}

void Renderer2D::PopClipRect() {
  if (!_clips.empty()) _clips.pop_back();
  ApplyClip();
}

ScreenRect Renderer2D::CurrentClipRect() const {
  if (!_clips.empty()) return _clips.back();
  Vec2i s = OutputSize();
  return {0, 0, static_cast<float>(s.x), static_cast<float>(s.y)};
}

void Renderer2D::ApplyClip() {
  if (_clips.empty()) {
    SDL_RenderSetClipRect(_renderer, nullptr);
    return;
  }
  const ScreenRect& c = _clips.back();
  // Rounded outward so that partly covered edge pixels stay: x 10.4 with width 20.2 clips from 10
  // to 31.
  int x0 = static_cast<int>(std::floor(c.x)), y0 = static_cast<int>(std::floor(c.y));
  int x1 = static_cast<int>(std::ceil(c.x + c.w)), y1 = static_cast<int>(std::ceil(c.y + c.h));
  // SDL treats an empty clip rect as "no clipping"; an empty clip must hide everything instead.
  SDL_Rect r{x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
  if (r.w == 0 || r.h == 0) r = {-10, -10, 1, 1};
  SDL_RenderSetClipRect(_renderer, &r);
}

// Places a text block of `w` by `h` in the rectangle; a bigger block hangs over it. The result is
// whole pixels, so that the text picture is copied without blurring: x 10, width 101 and text 40
// wide, centred, give 40.5 and so 41.
Vec2 Renderer2D::TextPlace(const ScreenRect& rect, int w, int h, const TextLayout& layout) {
  float x = rect.x, y = rect.y;
  if (layout.alignH == TextAlignH::Center) x += (rect.w - w) * 0.5f;
  else if (layout.alignH == TextAlignH::Right) x += rect.w - w;
  if (layout.alignV == TextAlignV::Middle) y += (rect.h - h) * 0.5f;
  else if (layout.alignV == TextAlignV::Bottom) y += rect.h - h;
  return {std::round(x), std::round(y)};
}

void Renderer2D::DrawText(Font& font, int sizePx, const std::string& text, ScreenRect rect, Rgba color,
                          const TextLayout& layout, BlendMode blend) {
  if (text.empty() || color.a <= 0) return;
  float wrap = layout.wrap ? std::max(1.0f, rect.w) : 0;
  const TextCache::Block* b = _textCache.Get(_renderer, font, sizePx, text, wrap, layout, _frame);
  if (!b) return;
  Vec2 at = TextPlace(rect, b->width, b->height, layout);
  SDL_FRect d{at.x, at.y, static_cast<float>(b->width), static_cast<float>(b->height)};
  SDL_Color col = ToColor(color);
  // The cached block is not asked for by colour; the tint is put on at each draw, so a colour
  // change reuses it.
  SDL_SetTextureColorMod(b->texture, col.r, col.g, col.b);
  SDL_SetTextureAlphaMod(b->texture, col.a);
  ApplyBlend(b->texture, blend);
  SDL_RenderCopyF(_renderer, b->texture, nullptr, &d);
}

// Draws several faded copies of one text as a single picture from the cache, where `rects` and
// `alphas` pair up one to one. The width of the first rectangle sets the wrapping for every copy.
void Renderer2D::DrawTextGlow(Font& font, int sizePx, const std::string& text, const std::vector<ScreenRect>& rects,
                              const std::vector<float>& alphas, Rgba color, const TextLayout& layout) {
  if (text.empty() || color.a <= 0 || rects.empty() || rects.size() != alphas.size()) return;
  float wrap = layout.wrap ? std::max(1.0f, rects.front().w) : 0;
  const TextCache::Block* b = _textCache.Get(_renderer, font, sizePx, text, wrap, layout, _frame);
  if (!b) return;
  // Each copy where DrawText would put it, as whole pixels from the first one.
  std::vector<Vec2> at;
  for (const ScreenRect& r : rects) at.push_back(TextPlace(r, b->width, b->height, layout));
  std::vector<TextGlowCopy> copies;
  for (std::size_t i = 0; i < at.size(); ++i)
    copies.push_back({static_cast<int>(at[i].x - at[0].x), static_cast<int>(at[i].y - at[0].y), alphas[i]});
  // The copies are told by their distance from the first one, so a glow that moves as a whole by
  // whole pixels asks for the same picture. The alphas belong to the request, the colour does not.
  const TextCache::Block* g = _textCache.GetGlow(_renderer, font, sizePx, text, wrap, layout, copies, _frame);
  if (!g) return;
  // `origin` is where the first copy sits inside the glow picture, which may reach beyond it, so
  // it is taken off the position.
  SDL_FRect d{at[0].x - g->origin.x, at[0].y - g->origin.y, static_cast<float>(g->width), static_cast<float>(g->height)};
  SDL_Color col = ToColor(color);
  SDL_SetTextureColorMod(g->texture, col.r, col.g, col.b);
  SDL_SetTextureAlphaMod(g->texture, col.a);
  ApplyBlend(g->texture, BlendMode::Normal);
  SDL_RenderCopyF(_renderer, g->texture, nullptr, &d);
}

std::vector<std::uint8_t> Renderer2D::ReadPixels() const {
  Vec2i s = OutputSize();
  std::vector<std::uint8_t> px(static_cast<std::size_t>(s.x) * s.y * 4);
  if (px.empty()) return px;
  if (SDL_RenderReadPixels(_renderer, nullptr, SDL_PIXELFORMAT_RGBA32, px.data(), s.x * 4) != 0) px.clear();
  return px;
}

// Shrinks a size to at most 95% of the area's width and 90% of its height, keeping its shape and
// never enlarging. 1920x1080 in 1366x728 has the factors 0.676 and 0.607; the smaller gives
// 1164x655.
Vec2i Renderer2D::FitToArea(Vec2i size, Vec2i area) {
  if (size.x <= 0 || size.y <= 0 || area.x <= 0 || area.y <= 0) return size;
  const float roomW = area.x * 0.95f, roomH = area.y * 0.9f;
  const float k = std::min({1.0f, roomW / static_cast<float>(size.x), roomH / static_cast<float>(size.y)});
  return {std::max(1, static_cast<int>(size.x * k)), std::max(1, static_cast<int>(size.y * k))};
}

Rgba Renderer2D::ReadPixel(int x, int y) const {
  std::uint8_t p[4] = {0, 0, 0, 0};
  SDL_Rect r{x, y, 1, 1};
  SDL_RenderReadPixels(_renderer, &r, SDL_PIXELFORMAT_RGBA32, p, 4);
  return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
}

bool Renderer2D::SaveScreenshot(const std::string& path, std::string* error) const {
  auto fail = [&](const std::string& why) {
    if (error) *error = why;
    return false;
  };
  Vec2i s = OutputSize();
  auto px = ReadPixels();
  if (px.empty()) return fail(std::string("cannot read the frame: ") + SDL_GetError());
  // Screenshots are opaque pictures of the screen, whatever alpha the target kept.
  for (std::size_t i = 3; i < px.size(); i += 4) px[i] = 255;
  // The surface uses the pixels of `px` in place, so `px` must outlive it.
  SDL_Surface* surf = SDL_CreateRGBSurfaceWithFormatFrom(px.data(), s.x, s.y, 32, s.x * 4, SDL_PIXELFORMAT_RGBA32);
  if (!surf) return fail(std::string("cannot wrap the frame: ") + SDL_GetError());
  // Written beside the target and then renamed, so a reader never meets a half-written picture
  // under the final name and a failed save leaves an older one untouched.
  std::string tmp = path + ".tmp";
  int rc = IMG_SavePNG(surf, tmp.c_str());
  SDL_FreeSurface(surf);
  if (rc != 0) {
    std::remove(tmp.c_str());
    return fail("cannot write " + path + ": " + IMG_GetError());
  }
  if (std::rename(tmp.c_str(), path.c_str()) != 0) {
    std::remove(tmp.c_str());
    return fail("cannot move the screenshot into " + path);
  }
  return true;
}

// Runs at the end of each frame. A picture whose last handle is gone cannot be drawn again, so its
// SDL copy is freed; the stretched and text pictures are judged by the frame number.
void Renderer2D::DropUnused() {
  for (auto it = _textures.begin(); it != _textures.end();) {
    if (it->second.source.expired()) {
      SDL_DestroyTexture(it->second.texture);
      it = _textures.erase(it);
    } else {
      ++it;
    }
  }
  _stretched.Trim(_frame);
  _textCache.Trim(_frame);
}

}  // namespace umb
