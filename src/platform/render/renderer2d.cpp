#include "platform/render/renderer2d.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <stdexcept>

#include "platform/log/debug.h"

namespace umb {

namespace {
constexpr std::uint64_t kTextKeepFrames = 120;
constexpr std::size_t kTextCacheMax = 4096;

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
      r->_renderer = SDL_CreateRenderer(r->_window, -1, rf);
    }
    if (!r->_renderer) {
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

Renderer2D::~Renderer2D() {
  for (auto& [id, u] : _textures) SDL_DestroyTexture(u.texture);
  for (auto& [k, t] : _textCache) SDL_DestroyTexture(t.texture);
  for (auto& l : _layers)
    if (l.texture) SDL_DestroyTexture(l.texture);
  if (_renderer) SDL_DestroyRenderer(_renderer);
  if (_surface) SDL_FreeSurface(_surface);
  if (_window) SDL_DestroyWindow(_window);
}

Vec2i Renderer2D::OutputSize() const {
  int w = 0, h = 0;
  if (_activeLayer >= 0) return _layers[static_cast<std::size_t>(_activeLayer)].size;
  if (_renderer) SDL_GetRendererOutputSize(_renderer, &w, &h);
  return {w, h};
}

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
  for (auto& [k, t] : _textCache) SDL_DestroyTexture(t.texture);
  _textCache.clear();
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

SDL_Texture* Renderer2D::Upload(const TextureHandle& texture) {
  const TextureData* d = texture.data();
  if (!d) return nullptr;
  auto it = _textures.find(d->id);
  if (it != _textures.end()) return it->second.texture;
  SDL_Texture* t = SDL_CreateTexture(_renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, d->width, d->height);
  if (!t) return nullptr;
  SDL_UpdateTexture(t, nullptr, d->rgba.data(), d->width * 4);
  SDL_SetTextureScaleMode(t, d->filter == TextureFilter::Nearest ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
  _textures[d->id] = {texture.weak(), t};
  return t;
}

void Renderer2D::ApplyBlend(SDL_Texture* texture, BlendMode blend) { SDL_SetTextureBlendMode(texture, ToSdl(blend)); }

void Renderer2D::DrawTexture(const TextureHandle& texture, ScreenRect src, ScreenRect dst, Rgba color, float rotation,
                             Vec2 pivot, bool flipX, bool flipY, BlendMode blend) {
  SDL_Texture* t = Upload(texture);
  if (!t || dst.w == 0 || dst.h == 0) return;
  // Mirrored destination rectangles arrive from negative scales; SDL wants positive sizes and flip flags.
  if (dst.w < 0) { dst.x += dst.w; dst.w = -dst.w; flipX = !flipX; }
  if (dst.h < 0) { dst.y += dst.h; dst.h = -dst.h; flipY = !flipY; }
  SDL_Rect s{0, 0, texture.width(), texture.height()};
  if (src.w > 0 && src.h > 0)
    s = {static_cast<int>(std::lround(src.x)), static_cast<int>(std::lround(src.y)), static_cast<int>(std::lround(src.w)),
         static_cast<int>(std::lround(src.h))};
  SDL_FRect d{dst.x, dst.y, dst.w, dst.h};
  SDL_Color c = ToColor(color);
  SDL_SetTextureColorMod(t, c.r, c.g, c.b);
  SDL_SetTextureAlphaMod(t, c.a);
  ApplyBlend(t, blend);
  int flip = (flipX ? SDL_FLIP_HORIZONTAL : 0) | (flipY ? SDL_FLIP_VERTICAL : 0);
  if (rotation == 0 && flip == 0) {
    SDL_RenderCopyF(_renderer, t, &s, &d);
    return;
  }
  SDL_FPoint center{pivot.x < 0 ? dst.w * 0.5f : pivot.x, pivot.y < 0 ? dst.h * 0.5f : pivot.y};
  SDL_RenderCopyExF(_renderer, t, &s, &d, -rotation, &center, static_cast<SDL_RendererFlip>(flip));
}

void Renderer2D::DrawNineSlice(const TextureHandle& texture, ScreenRect dst, SliceBorder b, Rgba color,
                               float borderScale, BlendMode blend) {
  if (!texture) return;
  float tw = static_cast<float>(texture.width()), th = static_cast<float>(texture.height());
  float l = b.left * borderScale, r = b.right * borderScale, t = b.top * borderScale, bo = b.bottom * borderScale;
  // A rectangle smaller than its borders shrinks the borders evenly rather than overlapping them.
  if (l + r > dst.w && l + r > 0) { float k = dst.w / (l + r); l *= k; r *= k; }
  if (t + bo > dst.h && t + bo > 0) { float k = dst.h / (t + bo); t *= k; bo *= k; }
  float sx[4] = {0, b.left, tw - b.right, tw}, sy[4] = {0, b.top, th - b.bottom, th};
  float dx[4] = {dst.x, dst.x + l, dst.x + dst.w - r, dst.x + dst.w};
  float dy[4] = {dst.y, dst.y + t, dst.y + dst.h - bo, dst.y + dst.h};
  for (int j = 0; j < 3; ++j)
    for (int i = 0; i < 3; ++i) {
      ScreenRect s{sx[i], sy[j], sx[i + 1] - sx[i], sy[j + 1] - sy[j]};
      ScreenRect d{dx[i], dy[j], dx[i + 1] - dx[i], dy[j + 1] - dy[j]};
      if (s.w <= 0 || s.h <= 0 || d.w <= 0 || d.h <= 0) continue;
      DrawTexture(texture, s, d, color, 0, {-1, -1}, false, false, blend);
    }
}

void Renderer2D::DrawTextureQuad(const TextureHandle& texture, ScreenRect src, const Vec2 corners[4], Rgba color,
                                 BlendMode blend) {
  if (!texture) return;
  float tw = static_cast<float>(texture.width()), th = static_cast<float>(texture.height());
  if (src.w <= 0 || src.h <= 0) src = {0, 0, tw, th};
  float u0 = src.x / tw, v0 = src.y / th, u1 = (src.x + src.w) / tw, v1 = (src.y + src.h) / th;
  std::vector<Vertex2D> v = {{corners[0], color, {u0, v0}}, {corners[1], color, {u1, v0}},
                             {corners[2], color, {u1, v1}}, {corners[3], color, {u0, v1}}};
  DrawGeometry(texture, v, {0, 1, 2, 0, 2, 3}, blend);
}

void Renderer2D::DrawGeometry(const TextureHandle& texture, const std::vector<Vertex2D>& vertices,
                              const std::vector<int>& indices, BlendMode blend) {
  if (vertices.empty()) return;
  SDL_Texture* t = nullptr;
  if (texture) {
    t = Upload(texture);
    if (!t) return;
    SDL_SetTextureColorMod(t, 255, 255, 255);
    SDL_SetTextureAlphaMod(t, 255);
    ApplyBlend(t, blend);
  } else {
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
  SDL_SetRenderDrawBlendMode(_renderer, ToSdl(blend));
  SDL_SetRenderDrawColor(_renderer, c.r, c.g, c.b, c.a);
  SDL_FRect r{rect.x, rect.y, rect.w, rect.h};
  SDL_RenderFillRectF(_renderer, &r);
  SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_BLEND);
}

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
  // Drop repeated points: they have no direction and would give a zero normal.
  std::vector<Vec2> p;
  for (const Vec2& q : pts)
    if (p.empty() || (q - p.back()).Length() > 1e-4f) p.push_back(q);
  if (closed && p.size() > 2 && (p.front() - p.back()).Length() <= 1e-4f) p.pop_back();
  if (p.size() < 2 || width <= 0) return;
  const std::size_t n = p.size();
  const float half = width * 0.5f;
  auto normal = [](Vec2 a, Vec2 b) {
    Vec2 d = b - a;
    float len = d.Length();
    return Vec2{-d.y / len, d.x / len};
  };
  std::vector<Vertex2D> v;
  std::vector<int> idx;
  const std::size_t count = closed ? n + 1 : n;
  for (std::size_t k = 0; k < count; ++k) {
    std::size_t i = k % n;
    bool hasPrev = closed || i > 0, hasNext = closed || i + 1 < n;
    Vec2 nPrev = hasPrev ? normal(p[(i + n - 1) % n], p[i]) : Vec2{};
    Vec2 nNext = hasNext ? normal(p[i], p[(i + 1) % n]) : Vec2{};
    Vec2 off;
    if (!hasPrev) off = nNext * half;
    else if (!hasNext) off = nPrev * half;
    else {
      Vec2 m = nPrev + nNext;
      float ml = m.Length();
      if (ml < 1e-4f) off = nNext * half;
      else {
        m = m / ml;
        float cosHalf = m.x * nNext.x + m.y * nNext.y;
        // Very sharp corners would throw the mitre far out; limit it to twice the width.
        float len = std::min(half / std::max(cosHalf, 1e-3f), width * 2);
        off = m * len;
      }
    }
    v.push_back({p[i] + off, color, {}});
    v.push_back({p[i] - off, color, {}});
  }
  for (std::size_t k = 0; k + 1 < count; ++k) {
    int a = static_cast<int>(2 * k);
    idx.insert(idx.end(), {a, a + 1, a + 2, a + 1, a + 3, a + 2});
  }
  DrawGeometry({}, v, idx, blend);
}

void Renderer2D::DrawCircle(Vec2 c, float radius, Rgba color, float width) {
  int seg = std::clamp(static_cast<int>(radius * 0.8f), 16, 128);
  std::vector<Vec2> pts;
  for (int i = 0; i < seg; ++i) {
    float a = 6.2831853f * i / seg;
    pts.push_back({c.x + std::cos(a) * radius, c.y + std::sin(a) * radius});
  }
  DrawPolyline(pts, color, width, true);
}

void Renderer2D::FillCircle(Vec2 c, float radius, Rgba color, BlendMode blend) {
  if (radius <= 0) return;
  int seg = std::clamp(static_cast<int>(radius * 0.8f), 16, 128);
  std::vector<Vertex2D> v{{c, color, {}}};
  std::vector<int> idx;
  for (int i = 0; i <= seg; ++i) {
    float a = 6.2831853f * i / seg;
    v.push_back({{c.x + std::cos(a) * radius, c.y + std::sin(a) * radius}, color, {}});
    if (i > 0) idx.insert(idx.end(), {0, i, i + 1});
  }
  DrawGeometry({}, v, idx, blend);
}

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
  int x0 = static_cast<int>(std::floor(c.x)), y0 = static_cast<int>(std::floor(c.y));
  int x1 = static_cast<int>(std::ceil(c.x + c.w)), y1 = static_cast<int>(std::ceil(c.y + c.h));
  // SDL treats an empty clip rect as "no clipping"; an empty clip must hide everything instead.
  SDL_Rect r{x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
  if (r.w == 0 || r.h == 0) r = {-10, -10, 1, 1};
  SDL_RenderSetClipRect(_renderer, &r);
}

void Renderer2D::DrawText(Font& font, int sizePx, const std::string& text, ScreenRect rect, Rgba color,
                          const TextLayout& layout, BlendMode blend) {
  if (text.empty() || color.a <= 0) return;
  float wrap = layout.wrap ? std::max(1.0f, rect.w) : 0;
  char head[96];
  std::snprintf(head, sizeof head, "%llu|%d|%d|%d|%.3f|", static_cast<unsigned long long>(font.id()), sizePx,
                static_cast<int>(layout.alignH), static_cast<int>(std::lround(wrap)), layout.lineSpacing);
  std::string key = head + text;
  auto it = _textCache.find(key);
  if (it == _textCache.end()) {
    TTF_Font* f = font.AtSize(sizePx);
    if (!f) return;
    auto lines = font.LayoutLines(sizePx, text, wrap);
    float lh = font.LineHeight(sizePx, layout.lineSpacing);
    // Rendered lines can be a pixel taller than the font's line height (descenders, underscores at small
    // sizes), so the block is sized from the real surfaces.
    std::vector<SDL_Surface*> rendered(lines.size(), nullptr);
    int bw = 1;
    int bh = std::max(1, static_cast<int>(std::ceil(lh * (lines.size() - 1) + font.LineHeight(sizePx, 1.0f))));
    for (std::size_t i = 0; i < lines.size(); ++i) {
      if (lines[i].text.empty()) continue;
      rendered[i] = TTF_RenderUTF8_Blended(f, lines[i].text.c_str(), SDL_Color{255, 255, 255, 255});
      if (!rendered[i]) continue;
      bw = std::max(bw, rendered[i]->w);
      bh = std::max(bh, static_cast<int>(std::lround(lh * i)) + rendered[i]->h);
    }
    SDL_Surface* block = SDL_CreateRGBSurfaceWithFormat(0, bw, bh, 32, SDL_PIXELFORMAT_ARGB8888);
    if (block) SDL_FillRect(block, nullptr, 0);
    for (std::size_t i = 0; i < lines.size(); ++i) {
      SDL_Surface* s = rendered[i];
      if (!s) continue;
      if (block) {
        int x = 0;
        if (layout.alignH == TextAlignH::Center) x = (bw - s->w) / 2;
        else if (layout.alignH == TextAlignH::Right) x = bw - s->w;
        SDL_Rect d{x, static_cast<int>(std::lround(lh * i)), s->w, s->h};
        SDL_SetSurfaceBlendMode(s, SDL_BLENDMODE_NONE);
        SDL_BlitSurface(s, nullptr, block, &d);
      }
      SDL_FreeSurface(s);
    }
    if (!block) return;
    SDL_Texture* t = SDL_CreateTextureFromSurface(_renderer, block);
    SDL_FreeSurface(block);
    if (!t) return;
    it = _textCache.emplace(key, CachedText{t, bw, bh, _frame}).first;
  }
  CachedText& c = it->second;
  c.lastUsed = _frame;
  float x = rect.x, y = rect.y;
  if (layout.alignH == TextAlignH::Center) x += (rect.w - c.width) * 0.5f;
  else if (layout.alignH == TextAlignH::Right) x += rect.w - c.width;
  if (layout.alignV == TextAlignV::Middle) y += (rect.h - c.height) * 0.5f;
  else if (layout.alignV == TextAlignV::Bottom) y += rect.h - c.height;
  // Whole pixels keep glyph edges crisp.
  SDL_FRect d{std::round(x), std::round(y), static_cast<float>(c.width), static_cast<float>(c.height)};
  SDL_Color col = ToColor(color);
  SDL_SetTextureColorMod(c.texture, col.r, col.g, col.b);
  SDL_SetTextureAlphaMod(c.texture, col.a);
  ApplyBlend(c.texture, blend);
  SDL_RenderCopyF(_renderer, c.texture, nullptr, &d);
}

int Renderer2D::CreateLayer(Vec2i size) {
  _layers.push_back({nullptr, {std::max(1, size.x), std::max(1, size.y)}});
  return static_cast<int>(_layers.size()) - 1;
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
  if (l.size == size) return;
  if (l.texture) SDL_DestroyTexture(l.texture);
  l = {nullptr, size};
}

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
  ApplyBlend(l.texture, blend);
  SDL_FRect d{dst.x, dst.y, dst.w, dst.h};
  SDL_RenderCopyF(_renderer, l.texture, nullptr, &d);
}

std::vector<std::uint8_t> Renderer2D::ReadPixels() const {
  Vec2i s = OutputSize();
  std::vector<std::uint8_t> px(static_cast<std::size_t>(s.x) * s.y * 4);
  if (px.empty()) return px;
  if (SDL_RenderReadPixels(_renderer, nullptr, SDL_PIXELFORMAT_RGBA32, px.data(), s.x * 4) != 0) px.clear();
  return px;
}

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
  SDL_Surface* surf = SDL_CreateRGBSurfaceWithFormatFrom(px.data(), s.x, s.y, 32, s.x * 4, SDL_PIXELFORMAT_RGBA32);
  if (!surf) return fail(std::string("cannot wrap the frame: ") + SDL_GetError());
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

void Renderer2D::DropUnused() {
  for (auto it = _textures.begin(); it != _textures.end();) {
    if (it->second.source.expired()) {
      SDL_DestroyTexture(it->second.texture);
      it = _textures.erase(it);
    } else {
      ++it;
    }
  }
  bool over = _textCache.size() > kTextCacheMax;
  for (auto it = _textCache.begin(); it != _textCache.end();) {
    if (_frame - it->second.lastUsed > kTextKeepFrames || (over && it->second.lastUsed != _frame)) {
      SDL_DestroyTexture(it->second.texture);
      it = _textCache.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace umb
