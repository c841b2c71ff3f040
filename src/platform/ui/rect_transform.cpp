/*
 * Turns anchors, pivot, offset and size delta into rectangles and matrices, with y pointing up in
 * element and canvas space. Nothing is cached: rect climbs the parent chain to a root canvas, or
 * to the last element that has a parent RectTransform, on each call. RectIn, PivotIn and
 * LocalMatrixIn do one level from a known parent rectangle. CanvasMatrix chains those levels, and
 * the corner and bounds methods build on it.
 */
#include "platform/ui/rect_transform.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/engine/game_object.h"
#include "platform/ui/canvas.h"

namespace umb {

namespace {
// A root canvas defines the screen rectangle; any other element takes its rectangle from its parent.
const Canvas* RootCanvasOf(const RectTransform* rt) {
  const Canvas* c = rt->gameObject()->GetComponent<Canvas>();
  if (!c) return nullptr;
  Transform* p = rt->transform()->parent();
  // A canvas nested under another is laid out like an ordinary element.
  if (p && p->gameObject()->GetComponentInParent<Canvas>()) return nullptr;
  return c;
}
}  // namespace

RectTransform* RectTransform::parentRect() const {
  Transform* p = transform()->parent();
  return p ? p->gameObject()->GetComponent<RectTransform>() : nullptr;
}

Canvas* RectTransform::rootCanvas() const {
  Canvas* found = nullptr;
  // The walk goes on to the top, so the outermost canvas wins over nested ones.
  for (Transform* t = transform(); t; t = t->parent())
    if (Canvas* c = t->gameObject()->GetComponent<Canvas>()) found = c;
  return found;
}

Vec2 RectTransform::PivotIn(const UiRect& p) const {
  Vec2 aMin{p.x + p.w * anchorMin.x, p.y + p.h * anchorMin.y};
  Vec2 aMax{p.x + p.w * anchorMax.x, p.y + p.h * anchorMax.y};
  // The pivot also picks the point between the anchors. In a parent spanning -200 to 200, anchors
  // 0 and 1 with pivot 0.5 give 0 before the offset.
  return {Lerp(aMin.x, aMax.x, pivot.x) + anchoredPosition.x, Lerp(aMin.y, aMax.y, pivot.y) + anchoredPosition.y};
}

UiRect RectTransform::RectIn(const UiRect& p) const {
  if (const Canvas* c = RootCanvasOf(this)) return c->rootRect();
  // Anchors at 0.25 and 0.75 in a 400-wide parent span 200, so a sizeDelta of 20 gives 220. When
  // both anchors coincide, sizeDelta is the size itself.
  float w = (anchorMax.x - anchorMin.x) * p.w + sizeDelta.x;
  float h = (anchorMax.y - anchorMin.y) * p.h + sizeDelta.y;
  return {-pivot.x * w, -pivot.y * h, w, h};
}

UiRect RectTransform::rect() const {
  if (const Canvas* c = RootCanvasOf(this)) return c->rootRect();
  RectTransform* parent = parentRect();
  return RectIn(parent ? parent->rect() : UiRect{});
}

Affine2D RectTransform::LocalMatrixIn(const UiRect& parentRect) const {
  if (RootCanvasOf(this)) return {};
  Vec2 at = PivotIn(parentRect);
  Vec3 s = transform()->localScale();
  float r = transform()->localEulerAngles().z * kDeg2Rad;
  float cs = std::cos(r), sn = std::sin(r);
  // Scale applies first, then rotation, then the move to the pivot's place in the parent.
  return {cs * s.x, sn * s.x, -sn * s.y, cs * s.y, at.x, at.y};
}

Affine2D RectTransform::CanvasMatrix() const {
  std::vector<const RectTransform*> chain;
  // Collected from child to root, then walked backwards, because each level needs its parent's
  // rectangle first. This computes each rectangle once instead of climbing again per level.
  for (const RectTransform* r = this; r; r = r->parentRect()) {
    chain.push_back(r);
    if (RootCanvasOf(r)) break;
  }
  Affine2D m;
  UiRect parent{};
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
    m = m * (*it)->LocalMatrixIn(parent);
    parent = (*it)->RectIn(parent);
  }
  return m;
}

void RectTransform::CanvasCorners(Vec2 out[4]) const {
  UiRect r = rect();
  Affine2D m = CanvasMatrix();
  out[0] = m.Apply({r.xMin(), r.yMin()});
  out[1] = m.Apply({r.xMin(), r.yMax()});
  out[2] = m.Apply({r.xMax(), r.yMax()});
  out[3] = m.Apply({r.xMax(), r.yMin()});
}

UiRect RectTransform::CanvasBounds() const {
  Vec2 c[4];
  CanvasCorners(c);
  float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
  // Rotation can make any corner the extreme one, so all four are compared.
  for (auto& p : c) {
    x0 = std::min(x0, p.x); x1 = std::max(x1, p.x);
    y0 = std::min(y0, p.y); y1 = std::max(y1, p.y);
  }
  return {x0, y0, x1 - x0, y1 - y0};
}

ScreenRect RectTransform::ScreenBounds() const {
  UiRect b = CanvasBounds();
  Canvas* c = rootCanvas();
  if (!c) return {b.x, b.y, b.w, b.h};
  // Screen y runs downward, so the canvas's upper edge (yMax) gives the top of the screen
  // rectangle.
  Vec2 tl = c->CanvasToScreen({b.xMin(), b.yMax()});
  Vec2 br = c->CanvasToScreen({b.xMax(), b.yMin()});
  return {tl.x, tl.y, br.x - tl.x, br.y - tl.y};
}

void RectTransform::Stretch() {
  anchorMin = {0, 0};
  anchorMax = {1, 1};
  anchoredPosition = {0, 0};
  sizeDelta = {0, 0};
}

void RectTransform::SetSizeWithCurrentAnchors(int axis, float size) {
  RectTransform* parent = parentRect();
  UiRect p = parent ? parent->rect() : UiRect{};
  // Solves RectIn for sizeDelta: a size of 300 with anchors 0 and 1 in a 400-wide parent stores
  // -100.
  if (axis == 0) sizeDelta.x = size - (anchorMax.x - anchorMin.x) * p.w;
  else sizeDelta.y = size - (anchorMax.y - anchorMin.y) * p.h;
}

}  // namespace umb
