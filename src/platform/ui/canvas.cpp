/*
 * Converts between screen pixels and canvas units, and keeps the list of enabled canvases.
 * OnEnable and OnDisable maintain a shared registry of raw pointers, which ActiveCanvases filters
 * down to root canvases and sorts. Both point conversions and rootRect go through scaleFactor, so
 * they agree with each other at a given screen size.
 */
#include "platform/ui/canvas.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/game_object.h"
#include "platform/ui/rect_transform.h"

namespace umb {

namespace {
std::vector<Canvas*>& Registry() {
  static std::vector<Canvas*> r;
  return r;
}
long long g_nextOrder = 0;
}  // namespace

float Canvas::scaleFactor() const {
  Vec2 screen = screenSize();
  if (referenceResolution.x <= 0 || referenceResolution.y <= 0 || screen.x <= 0 || screen.y <= 0) return 1;
  float lw = std::log2(screen.x / referenceResolution.x);
  float lh = std::log2(screen.y / referenceResolution.y);
  float s = std::exp2(Lerp(lw, lh, Clamp01(matchWidthOrHeight)));
  // A portrait 720x1280 screen against 1280x720 at match 0.5 blends to scale 1; the cap 720 / (720
  // * 4/3) lowers it to 0.75, making the canvas 960 units wide.
  if (minAspect > 0) s = std::min(s, screen.x / (referenceResolution.y * minAspect));
  return s;
}

UiRect Canvas::rootRect() const {
  float s = scaleFactor();
  float w = screenSize().x / s, h = screenSize().y / s;
  return {-w * 0.5f, -h * 0.5f, w, h};
}

Vec2 Canvas::CanvasToScreen(Vec2 p) const {
  float s = scaleFactor();
  return {screenSize().x * 0.5f + p.x * s, screenSize().y * 0.5f - p.y * s};
}

Vec2 Canvas::ScreenToCanvas(Vec2 screen) const {
  float s = scaleFactor();
  return {(screen.x - screenSize().x * 0.5f) / s, (screenSize().y * 0.5f - screen.y) / s};
}

std::vector<Canvas*> Canvas::ActiveCanvases() {
  std::vector<Canvas*> out;
  for (Canvas* c : Registry()) {
    if (!c->isActiveAndEnabled()) continue;
    // A canvas inside another canvas is drawn as part of its parent's tree.
    Transform* p = c->transform()->parent();
    bool nested = p && p->gameObject()->GetComponentInParent<Canvas>() != nullptr;
    if (!nested) out.push_back(c);
  }
  std::stable_sort(out.begin(), out.end(), [](Canvas* a, Canvas* b) {
    return a->sortOrder != b->sortOrder ? a->sortOrder < b->sortOrder : a->_order < b->_order;
  });
  return out;
}

void Canvas::Awake() {
  // The counter only grows, so canvases with equal sort orders keep their order even after one is
  // disabled and registered again at the end.
  _order = g_nextOrder++;
  if (!GetComponent<RectTransform>()) gameObject()->AddComponent<RectTransform>();
}

void Canvas::OnEnable() {
  auto& r = Registry();
  if (std::find(r.begin(), r.end(), this) == r.end()) r.push_back(this);
}

void Canvas::OnDisable() {
  auto& r = Registry();
  r.erase(std::remove(r.begin(), r.end(), this), r.end());
}

void Canvas::OnDestroy() { OnDisable(); }

}  // namespace umb
