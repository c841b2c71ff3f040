#include "platform/ui/ui_renderer.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "platform/engine/game_object.h"
#include "platform/render/renderer2d.h"
#include "platform/render/screen.h"
#include "platform/ui/cached_layer.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/look_hash.h"
#include "platform/ui/event_system.h"
#include "platform/ui/graphic.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_layout.h"
#include "platform/ui/ui_style.h"
#include "platform/ui/ui_tree.h"

namespace umb {

namespace {
Affine2D CanvasToScreen(const Canvas* c) {
  float s = c->scaleFactor();
  Vec2 screen = Canvas::screenSize();
  return {s, 0, 0, -s, screen.x * 0.5f, screen.y * 0.5f};
}

ScreenRect ToScreen(const Canvas* c, const UiRect& r) {
  Vec2 tl = c->CanvasToScreen({r.xMin(), r.yMax()});
  Vec2 br = c->CanvasToScreen({r.xMax(), r.yMin()});
  return {tl.x, tl.y, br.x - tl.x, br.y - tl.y};
}

// Whether the element cannot paint inside its mask. Margins as large as the element itself leave room for what
// draws past its own rectangle (a text without wrapping, an outline).
bool OutsideClip(const UiNode& n) {
  Vec2 c[4] = {n.toCanvas.Apply({n.rect.xMin(), n.rect.yMin()}), n.toCanvas.Apply({n.rect.xMax(), n.rect.yMin()}),
               n.toCanvas.Apply({n.rect.xMin(), n.rect.yMax()}), n.toCanvas.Apply({n.rect.xMax(), n.rect.yMax()})};
  float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
  for (const Vec2& p : c) {
    x0 = std::min(x0, p.x), x1 = std::max(x1, p.x);
    y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
  }
  float mx = x1 - x0, my = y1 - y0;
  return x1 + mx < n.clip.xMin() || x0 - mx > n.clip.xMax() || y1 + my < n.clip.yMin() || y0 - my > n.clip.yMax();
}

void DrawSelection(Renderer2D& r, Canvas* canvas) {
  EventSystem* es = EventSystem::current();
  if (!es || !es->showsSelection()) return;
  GameObject* sel = es->selected();
  if (!sel || !sel->activeInHierarchy()) return;
  auto* rt = sel->GetComponent<RectTransform>();
  if (!rt || rt->rootCanvas() != canvas) return;
  UiRect b = rt->CanvasBounds();
  const UiSprite& glow = UiStyle::GlowOutline();
  float grow = 6;
  UiRect g{b.x - grow, b.y - grow, b.w + grow * 2, b.h + grow * 2};
  UiDrawContext ctx;
  ctx.renderer = &r;
  ctx.canvas = canvas;
  ctx.toScreen = CanvasToScreen(canvas);
  ctx.rect = g;
  Image::DrawSliced(ctx, glow, g, UiStyle::kSelection, BlendMode::Additive);
}
}  // namespace

namespace {

// Kept pictures of cached layers, by the layer component's instance id, for the renderer that drew them.
struct KeptLayer {
  int layer = -1;
  std::uint64_t look = 0;
  bool used = false;
};
struct KeptLayers {
  Renderer2D* renderer = nullptr;
  std::unordered_map<std::uint64_t, KeptLayer> byComponent;
};
KeptLayers& Kept() {
  static KeptLayers kept;
  return kept;
}

/// Draws elements in tree order, keeping the clip in step with the masks above them.
class CanvasPainter {
 public:
  CanvasPainter(Renderer2D& r, Canvas* canvas) : _r(r), _canvas(canvas), _toScreen(CanvasToScreen(canvas)) {}

  bool Visit(const UiNode& n) {
    if (n.alpha <= 0.001f) return false;  // an invisible group draws nothing below it
    if (auto* cached = n.rt->gameObject()->GetComponent<CachedLayer>(); cached && cached->enabled() && DrawKept(n, *cached))
      return false;
    auto graphics = n.rt->gameObject()->GetComponents<Graphic>();
    if (graphics.empty()) return true;
    if (n.clipped && OutsideClip(n)) return true;  // a row far down a long list: its children may still show
    SetClip(n);
    DrawGraphics(n, graphics);
    return true;
  }

  void Finish() {
    if (_clipping) _r.PopClipRect();
    _clipping = false;
  }

 private:
  void SetClip(const UiNode& n) {
    if (n.clipped == _clipping && (!n.clipped || n.clip == _currentClip)) return;
    if (_clipping) _r.PopClipRect();
    _clipping = n.clipped;
    _currentClip = n.clip;
    if (_clipping) _r.PushClipRect(ToScreen(_canvas, n.clip));
  }

  UiDrawContext ContextOf(const UiNode& n) const {
    UiDrawContext ctx;
    ctx.renderer = &_r;
    ctx.canvas = _canvas;
    ctx.rect = n.rect;
    ctx.toScreen = _toScreen * n.toCanvas;
    ctx.alpha = n.alpha;
    const Affine2D& m = ctx.toScreen;
    float sx = std::sqrt(m.a * m.a + m.b * m.b), sy = std::sqrt(m.c * m.c + m.d * m.d);
    ctx.pixelScale = std::min(sx, sy);
    ctx.rotated = std::fabs(m.b) > 1e-4f || std::fabs(m.c) > 1e-4f || m.a < 0 || m.d > 0;
    return ctx;
  }

  void DrawGraphics(const UiNode& n, const std::vector<Graphic*>& graphics) {
    UiDrawContext ctx = ContextOf(n);
    for (Graphic* g : graphics)
      if (g->enabled()) g->Draw(ctx);
  }

  // The look of the element and all below it, or false when it cannot be kept: only a screen-covering opaque
  // fill first, no masks, and graphics that can describe themselves.
  bool LookOf(const UiNode& n, std::uint64_t& look) const {
    auto graphics = n.rt->gameObject()->GetComponents<Graphic>();
    if (n.clipped || graphics.empty()) return false;
    auto* fill = dynamic_cast<Image*>(graphics.front());
    UiDrawContext ctx = ContextOf(n);
    if (!fill || !fill->enabled() || fill->sprite.valid() || fill->type != Image::Type::Simple ||
        fill->blend != BlendMode::Normal || fill->EffectiveColor(n.alpha).a < 1 || ctx.rotated)
      return false;
    ScreenRect area = ctx.ScreenOf(n.rect);
    Vec2i out = _r.OutputSize();
    if (area.x > 0 || area.y > 0 || area.x + area.w < out.x || area.y + area.h < out.y) return false;
    LookHash h;
    h.Add(out);
    bool ok = true;
    auto describe = [&](const UiNode& e) {
      h.Add(e.rt->gameObject()->id());
      h.Add(_toScreen * e.toCanvas);
      h.Add(e.rect);
      h.Add(e.alpha);
      for (Graphic* g : e.rt->gameObject()->GetComponents<Graphic>()) {
        h.Add(g->enabled());
        if (g->enabled()) ok = ok && g->DescribeLook(h);
      }
    };
    describe(n);
    VisitUiChildren(n, [&](const UiNode& child) {
      h.Add(child.alpha);
      if (child.alpha <= 0.001f) return false;  // skipped when drawing too
      if (child.clipped || child.rt->gameObject()->GetComponent<CachedLayer>()) ok = false;
      describe(child);
      return ok;
    });
    look = h.value();
    return ok;
  }

  bool DrawKept(const UiNode& n, const CachedLayer& cached) {
    std::uint64_t look = 0;
    if (!LookOf(n, look)) return false;
    KeptLayer& kept = Kept().byComponent[cached.instanceId()];
    kept.used = true;
    Vec2i size = _r.OutputSize();
    if (kept.layer < 0) kept.layer = _r.CreateLayer(size);
    if (_r.LayerSize(kept.layer) != size) {
      _r.ResizeLayer(kept.layer, size);
      kept.look = 0;
    }
    SetClip(n);
    if (kept.look != look || look == 0) {
      // Drawn into the kept picture by the same calls, in the same order, as onto the screen.
      _r.BeginLayer(kept.layer, {0, 0, 0, 1});
      CanvasPainter inner(_r, _canvas);
      inner.DrawGraphics(n, n.rt->gameObject()->GetComponents<Graphic>());
      VisitUiChildren(n, [&](const UiNode& child) { return inner.Visit(child); });
      inner.Finish();
      _r.EndLayer();
      kept.look = look;
    }
    _r.DrawLayer(kept.layer, {0, 0, static_cast<float>(size.x), static_cast<float>(size.y)}, BlendMode::Opaque);
    return true;
  }

  Renderer2D& _r;
  Canvas* _canvas;
  Affine2D _toScreen;
  bool _clipping = false;
  UiRect _currentClip;
};

}  // namespace

void UiRenderer::DrawCanvas(Renderer2D& renderer, Canvas* canvas) {
  CanvasPainter painter(renderer, canvas);
  VisitUiTree(canvas, [&](const UiNode& n) { return painter.Visit(n); });
  painter.Finish();
  DrawSelection(renderer, canvas);
}

void UiRenderer::DrawAll(Renderer2D& renderer) {
  Vec2i size = renderer.OutputSize();
  Screen::SetSize(size.x, size.y);
  KeptLayers& kept = Kept();
  if (kept.renderer != &renderer) {
    kept.byComponent.clear();  // the layers belonged to another renderer
    kept.renderer = &renderer;
  }
  for (auto& [id, k] : kept.byComponent) k.used = false;
  for (Canvas* c : Canvas::ActiveCanvases()) UiLayout::Rebuild(c);
  for (Canvas* c : Canvas::ActiveCanvases()) DrawCanvas(renderer, c);
  // Pictures of layers not drawn this frame (gone, hidden, or no longer keepable) are freed.
  for (auto it = kept.byComponent.begin(); it != kept.byComponent.end();) {
    if (it->second.used) {
      ++it;
      continue;
    }
    renderer.ReleaseLayer(it->second.layer);
    it = kept.byComponent.erase(it);
  }
}

}  // namespace umb
