#include "platform/ui/ui_renderer.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/game_object.h"
#include "platform/render/renderer2d.h"
#include "platform/render/screen.h"
#include "platform/ui/canvas.h"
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

void UiRenderer::DrawCanvas(Renderer2D& renderer, Canvas* canvas) {
  Affine2D toScreen = CanvasToScreen(canvas);
  bool clipping = false;
  UiRect currentClip;
  VisitUiTree(canvas, [&](const UiNode& n) {
    if (n.alpha <= 0.001f) return false;  // an invisible group draws nothing below it
    auto graphics = n.rt->gameObject()->GetComponents<Graphic>();
    if (graphics.empty()) return true;
    if (n.clipped && OutsideClip(n)) return true;  // a row far down a long list: its children may still show
    if (n.clipped != clipping || (n.clipped && !(n.clip == currentClip))) {
      if (clipping) renderer.PopClipRect();
      clipping = n.clipped;
      currentClip = n.clip;
      if (clipping) renderer.PushClipRect(ToScreen(canvas, n.clip));
    }
    UiDrawContext ctx;
    ctx.renderer = &renderer;
    ctx.canvas = canvas;
    ctx.rect = n.rect;
    ctx.toScreen = toScreen * n.toCanvas;
    ctx.alpha = n.alpha;
    const Affine2D& m = ctx.toScreen;
    float sx = std::sqrt(m.a * m.a + m.b * m.b), sy = std::sqrt(m.c * m.c + m.d * m.d);
    ctx.pixelScale = std::min(sx, sy);
    ctx.rotated = std::fabs(m.b) > 1e-4f || std::fabs(m.c) > 1e-4f || m.a < 0 || m.d > 0;
    for (Graphic* g : graphics)
      if (g->enabled()) g->Draw(ctx);
    return true;
  });
  if (clipping) renderer.PopClipRect();
  DrawSelection(renderer, canvas);
}

void UiRenderer::DrawAll(Renderer2D& renderer) {
  Vec2i size = renderer.OutputSize();
  Screen::SetSize(size.x, size.y);
  for (Canvas* c : Canvas::ActiveCanvases()) UiLayout::Rebuild(c);
  for (Canvas* c : Canvas::ActiveCanvases()) DrawCanvas(renderer, c);
}

}  // namespace umb
