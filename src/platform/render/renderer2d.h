#pragma once
#include <cstdint>
#include <list>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/engine/gui.h"
#include "platform/engine/math_types.h"
#include "platform/render/font.h"
#include "platform/render/light_multiply.h"
#include "platform/render/render_types.h"
#include "platform/render/stretch_cache.h"
#include "platform/render/text_cache.h"
#include "platform/render/turned_copy.h"
#include "platform/render/texture.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Surface;
struct SDL_Rect;
struct SDL_FRect;
struct SDL_FPoint;
struct SDL_Color;

namespace umb {

/// How to open the drawing target.
struct RenderOptions {
  bool headless = false;  ///< offscreen software surface, no window
  int width = 1280;       ///< window or surface size in pixels (16:9 by default)
  int height = 720;
  bool fullscreen = false;
  bool vsync = true;
  bool forceSoftware = false;  ///< windowed with the software renderer
  /// Windowed: shrink the window, keeping its shape, until it fits the usable part of the display it opens on
  /// (a 1280 x 720 window on a 1024 x 768 screen would run off it).
  bool fitDisplay = false;
  std::string title = "Umbrafen";
  std::string iconFile;  ///< PNG shown by the window manager for the window; none when empty or unreadable
};

/// Low-level 2D drawing in screen pixels (origin top left, y down) onto a window or an offscreen surface.
/// Colours are straight-alpha Rgba; rotations are degrees counter-clockwise as seen on screen.
/// All drawing happens between BeginFrame and EndFrame; EndFrame presents (windowed).
class Renderer2D : public GuiPainter {
 public:
  /// `size` made as large as it is or smaller, keeping its shape, so that it fits inside `area` with room for
  /// a window's frame (a tenth of the area's height, a twentieth of its width).
  static Vec2i FitToArea(Vec2i size, Vec2i area);
  /// Opens a window or a headless surface; throws std::runtime_error with SDL's reason on failure.
  static std::unique_ptr<Renderer2D> Create(const RenderOptions& options);
  ~Renderer2D() override;
  Renderer2D(const Renderer2D&) = delete;
  Renderer2D& operator=(const Renderer2D&) = delete;

  bool headless() const { return _headless; }
  bool software() const { return _software; }
  /// Size of the drawing surface in pixels (follows window resizes).
  Vec2i OutputSize() const;
  int ScreenWidth() const override { return OutputSize().x; }
  int ScreenHeight() const override { return OutputSize().y; }

  /// Starts a frame: resets clipping and clears to `clear`.
  void BeginFrame(Rgba clear = {0, 0, 0, 1});
  /// Ends a frame: presents in a window, drops unused caches.
  void EndFrame();
  void Clear(Rgba color);

  // Windowed only (no effect headless).
  void SetFullscreen(bool fullscreen);
  bool fullscreen() const { return _fullscreen; }
  void ToggleFullscreen() { SetFullscreen(!_fullscreen); }
  void SetTitle(const std::string& title);
  /// Headless only: changes the surface size (tests of several aspects).
  void ResizeHeadless(int width, int height);

  // Textures. Handles are created without a renderer (TextureHandle::Create); these forward for convenience.
  TextureHandle CreateTexture(int width, int height, const std::uint8_t* rgba,
                              TextureFilter filter = TextureFilter::Linear) {
    return TextureHandle::Create(width, height, rgba, filter);
  }
  static Vec2i TextureSize(const TextureHandle& t) { return {t.width(), t.height()}; }

  /// Draws the `src` part of `texture` (texture pixels; w or h <= 0 means the whole texture) into `dst`.
  /// `rotation` turns around `pivot`, given in pixels from dst's top left (negative x means the centre).
  void DrawTexture(const TextureHandle& texture, ScreenRect src, ScreenRect dst, Rgba color = {},
                   float rotation = 0, Vec2 pivot = {-1, -1}, bool flipX = false, bool flipY = false,
                   BlendMode blend = BlendMode::Normal);
  /// Draws a texture as a 9-slice: corners stay `border` texture pixels times `borderScale`, the rest stretches.
  void DrawNineSlice(const TextureHandle& texture, ScreenRect dst, SliceBorder border, Rgba color = {},
                     float borderScale = 1, BlendMode blend = BlendMode::Normal);
  /// Draws a quad with four corners in pixels (top-left, top-right, bottom-right, bottom-left) mapped to `src`.
  void DrawTextureQuad(const TextureHandle& texture, ScreenRect src, const Vec2 corners[4], Rgba color = {},
                       BlendMode blend = BlendMode::Normal);
  /// The same with the texture part given as texture coordinates (0..1), as meshes give it.
  void DrawTextureQuadUv(const TextureHandle& texture, Vec2 uvMin, Vec2 uvMax, const Vec2 corners[4], Rgba color = {},
                         BlendMode blend = BlendMode::Normal);
  /// Triangles (three vertices each, or `indices` into `vertices`); texture may be empty for flat colour.
  void DrawGeometry(const TextureHandle& texture, const std::vector<Vertex2D>& vertices,
                    const std::vector<int>& indices = {}, BlendMode blend = BlendMode::Normal);

  void FillRect(const ScreenRect& rect, Rgba color) override { FillRect(rect, color, BlendMode::Normal); }
  void FillRect(const ScreenRect& rect, Rgba color, BlendMode blend);
  void DrawRect(const ScreenRect& rect, Rgba color, float width = 1);
  /// A line of `width` pixels with flat ends.
  void DrawLine(Vec2 a, Vec2 b, Rgba color, float width = 1, BlendMode blend = BlendMode::Normal);
  /// Connected segments with mitred joins; `closed` joins the last point to the first.
  void DrawPolyline(const std::vector<Vec2>& points, Rgba color, float width, bool closed,
                    BlendMode blend = BlendMode::Normal);
  void DrawCircle(Vec2 center, float radius, Rgba color, float width = 1);
  void FillCircle(Vec2 center, float radius, Rgba color, BlendMode blend = BlendMode::Normal);

  /// Restricts drawing to `rect` intersected with the current clip; pops restore the previous one.
  void PushClipRect(const ScreenRect& rect);
  void PopClipRect();
  /// The current clip, or the whole output when none is pushed.
  ScreenRect CurrentClipRect() const;

  Vec2 MeasureText(Font& font, int sizePx, const std::string& text, float wrapWidth = 0,
                   float lineSpacing = 1.0f) {
    return font.Measure(sizePx, text, wrapWidth, lineSpacing);
  }
  /// Draws text inside `rect` with the layout's alignment and wrapping (wrap width = rect width). Text is not
  /// clipped to the rect; push a clip for that. Rendered strings are cached, so static text costs one copy a frame.
  void DrawText(Font& font, int sizePx, const std::string& text, ScreenRect rect, Rgba color,
                const TextLayout& layout = {}, BlendMode blend = BlendMode::Normal);
  /// Draws faint copies of a text around it (each placed in its rectangle as DrawText would place it, with its own
  /// opacity) as one picture composed once; `color`'s alpha scales them all. A glow of sixteen copies costs one.
  void DrawTextGlow(Font& font, int sizePx, const std::string& text, const std::vector<ScreenRect>& rects,
                    const std::vector<float>& alphas, Rgba color, const TextLayout& layout = {});

  /// Offscreen layers: a texture the size of `size` that can be drawn into and then composited.
  /// BeginLayer redirects drawing into the layer (cleared to `clear`); EndLayer returns to the screen.
  int CreateLayer(Vec2i size);
  void BeginLayer(int layer, Rgba clear);
  void EndLayer();
  /// Draws a layer stretched over `dst` with a blend mode (Multiply for darkness).
  void DrawLayer(int layer, ScreenRect dst, BlendMode blend);
  Vec2i LayerSize(int layer) const;
  /// Changes a layer's size (its pixels are lost).
  void ResizeLayer(int layer, Vec2i size);
  /// Frees a layer; its number may be given to a later CreateLayer.
  void ReleaseLayer(int layer);

  /// A light added to a light map: where (in the map's pixels) and in what colour.
  struct LightPool {
    ScreenRect dst;
    Rgba color;
  };
  /// Multiplies the screen inside `dst` by a light map the size of `layer`: cleared to `ambient`, with `picture`
  /// added at every pool, stretched over `dst`. The same pixels as drawing it into the layer and drawing the layer
  /// with Multiply, which is what it does where the software renderer's own light map cannot be used.
  void DrawLightMap(int layer, Rgba ambient, const TextureHandle& picture, const std::vector<LightPool>& pools,
                    ScreenRect dst);

  /// Pixels of the current frame so far (RGBA rows top to bottom); call before EndFrame.
  std::vector<std::uint8_t> ReadPixels() const;
  Rgba ReadPixel(int x, int y) const;
  /// Writes the current frame so far as PNG; false (with a message in `error`) when it cannot.
  bool SaveScreenshot(const std::string& path, std::string* error = nullptr) const;

  std::size_t CachedTextCount() const { return _textCache.size(); }
  /// Pictures kept stretched to the size they are drawn at (software renderer).
  std::size_t CachedScaledCount() const { return _stretched.size(); }
  /// The software renderer keeps scaled pictures and a scratch layer instead of stretching anew on every copy
  /// (on by default; off gives SDL's own path, which draws the same pixels slower).
  void setKeepStretched(bool on) { _keepStretched = on; }
  bool keepsStretched() const { return _software && _keepStretched; }
  /// The software renderer multiplies the target by a stretched layer in one pass of its own, reading the layer
  /// once (on by default; a channel may come out one level off SDL's stretch, the light map being smooth).
  void setOnePassMultiply(bool on) { _onePassMultiply = on; }
  std::size_t UploadedTextureCount() const { return _textures.size(); }
  SDL_Renderer* sdlRenderer() const { return _renderer; }
  SDL_Window* sdlWindow() const { return _window; }

 private:
  Renderer2D() = default;
  SDL_Texture* Upload(const TextureHandle& texture);
  void ApplyBlend(SDL_Texture* texture, BlendMode blend);
  void ApplyClip();
  void DropUnused();
  /// Where DrawText puts a block of `w` × `h` inside `rect` (whole pixels keep glyph edges crisp).
  static Vec2 TextPlace(const ScreenRect& rect, int w, int h, const TextLayout& layout);
  /// Multiplies the screen inside `dst` by the layer stretched over it (bilinear), in one pass; false when the
  /// screen's pixels cannot be reached.
  bool MultiplyByLayer(SDL_Texture* layer, Vec2i layerSize, const PixelRect& dst);
  /// Draws a mirrored copy, or one turned by a half turn about its middle, from a kept mirrored picture with the
  /// pixels SDL's own turned copy gives; false when it cannot (another turn, blend or renderer).
  bool DrawMirrored(const TextureData& data, const SDL_Rect& src, const SDL_FRect& dst,
                    SDL_Color c, float rotation, SDL_FPoint center, int flip, BlendMode blend);
  /// An additive copy turned or mirrored (all but odd quarter turns), done in place on the screen from the kept
  /// scaled picture with the pixels SDL's turned copy gives; false when it cannot (another blend, a layer).
  bool DrawTurnedAdditive(const TextureData& data, SDL_Texture* texture, const SDL_Rect& src, const SDL_FRect& dst,
                          SDL_Color c, float rotation, SDL_FPoint center, int flip, BlendMode blend);
  /// An upright additive copy, scaled or not, added in place on the screen from a kept prepared picture (SDL's
  /// pixels); false when it cannot.
  bool DrawUprightAdditive(const TextureData& data, SDL_Texture* texture, const SDL_Rect& src, const SDL_FRect& dst,
                           SDL_Color c);
  /// An upright blended copy, scaled or not, blended in place on the screen with SDL's arithmetic.
  bool DrawUprightBlended(const TextureData& data, SDL_Texture* texture, const SDL_Rect& src, const SDL_FRect& dst,
                          SDL_Color c);
  /// Adds the part, scaled to `w` × `h` and mirrored as asked, at (`x`, `y`) in place from a kept prepared picture.
  bool AddInPlace(const TextureData& data, SDL_Texture* texture, const SDL_Rect& src, int x, int y, int w, int h,
                  bool mirrorX, bool mirrorY, SDL_Color c);
  /// DrawLightMap on a light map kept here, in the screen's byte order; false (nothing drawn) when it cannot.
  bool DrawOwnLightMap(Vec2i size, Rgba ambient, const TextureHandle& picture, const std::vector<LightPool>& pools,
                       ScreenRect dst);
  /// The software target's surface when its pixels can be reached (4 bytes a pixel), else null.
  SDL_Surface* Screen() const;
  /// The screen's pixels for drawing in place (SDL's queue flushed first, its clip given); false when they cannot be
  /// reached. UnlockScreen ends it.
  bool LockScreen(PixelTarget& target);
  void UnlockScreen();
  /// Whether every texel of the part is fully transparent (remembered per part).
  bool IsClear(const TextureData& data, const SDL_Rect& part);
  /// Whether a copy kept stretched gives SDL's own pixels for this whole-pixel rectangle under the current clip.
  bool StretchedCopyIsExact(int x, int y, int w, int h) const;
  /// Puts drawing back on the screen (with its clip) or on the active layer.
  void RestoreTarget();
  /// The part of the current target that drawing can reach (the layer, or the screen inside the clip).
  ScreenRect TargetArea() const;
  /// False only when `dst` (turned by `rotation` about `pivot`) certainly lies outside the target area.
  bool MayTouchTarget(const ScreenRect& dst, float rotation, Vec2 pivot) const;

  SDL_Window* _window = nullptr;
  SDL_Renderer* _renderer = nullptr;
  SDL_Surface* _surface = nullptr;  // headless target
  bool _headless = false;
  bool _software = false;
  bool _fullscreen = false;
  std::vector<ScreenRect> _clips;
  std::uint64_t _frame = 0;

  struct Uploaded {
    std::weak_ptr<const TextureData> source;
    SDL_Texture* texture = nullptr;
  };
  std::unordered_map<std::uint64_t, Uploaded> _textures;

  TextCache _textCache;

  StretchCache _stretched;
  bool _keepStretched = true;
  bool _onePassMultiply = true;
  std::vector<std::uint8_t> _layerPixels;
  std::vector<std::uint8_t> _lightMap;
  LightMultiply _lightMultiply;
  std::unordered_map<std::string, bool> _clearParts;
  SDL_Surface* _lockedScreen = nullptr;
  SDL_Texture* _layerScratch = nullptr;  // a scaled layer is stretched here, then blended once without scaling
  Vec2i _layerScratchSize;

  struct Layer {
    SDL_Texture* texture = nullptr;
    Vec2i size;
    bool released = false;
  };
  std::vector<Layer> _layers;
  int _activeLayer = -1;
};

}  // namespace umb
