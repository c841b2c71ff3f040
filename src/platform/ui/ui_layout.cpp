/*
 * Computes interface layout by walking a tree of rectangles from parent to child. At each node the
 * size fitter runs first, then the layout group arranges the children, and then the walk goes down
 * with the settled rectangle. The remaining functions give size requests, the list of children
 * taking part, and placement.
 */
#include "platform/ui/ui_layout.h"

#include <algorithm>

#include "platform/engine/game_object.h"
#include "platform/ui/canvas.h"
#include "platform/ui/content_size_fitter.h"
#include "platform/ui/graphic.h"
#include "platform/ui/layout_element.h"
#include "platform/ui/layout_group.h"
#include "platform/ui/rect_transform.h"

namespace umb {

namespace {
float Axis(Vec2 v, int axis) { return axis == 0 ? v.x : v.y; }

void RebuildNode(RectTransform* rt, const UiRect& parentRect) {
  GameObject* go = rt->gameObject();
  if (auto* f = go->GetComponent<ContentSizeFitter>(); f && f->enabled()) f->Apply(parentRect);
  // Read after the fitter, which may have changed the size, and before the group, which arranges
  // its children inside this rectangle.
  UiRect r = rt->RectIn(parentRect);
  if (auto* g = go->GetComponent<LayoutGroup>(); g && g->enabled()) g->Arrange(r);
  // A copy, so changes to the child list further down do not upset the loop.
  auto children = rt->transform()->children();
  for (Transform* c : children) {
    if (!c->gameObject()->activeSelf()) continue;
    if (auto* crt = c->gameObject()->GetComponent<RectTransform>()) RebuildNode(crt, r);
  }
}
}  // namespace

void UiLayout::Rebuild(Canvas* canvas) {
  if (auto* rt = canvas->GetComponent<RectTransform>()) RebuildNode(rt, UiRect{});
}

void UiLayout::RebuildSubtree(RectTransform* root) {
  RectTransform* parent = root->parentRect();
  RebuildNode(root, parent ? parent->rect() : UiRect{});
}

LayoutSizes UiLayout::SizesOf(RectTransform* rt, int axis) {
  GameObject* go = rt->gameObject();
  LayoutSizes s;
  bool known = false;
  if (auto* g = go->GetComponent<LayoutGroup>(); g && g->enabled()) {
    s = g->CalcSizes(axis);
    known = true;
  } else {
    // Height can depend on width, as with wrapped text, so the current width is passed for the
    // vertical axis. Settle widths before asking for heights.
    float width = axis == 1 ? rt->rect().w : 0;
    for (Graphic* g : go->GetComponents<Graphic>()) {
      if (!g->enabled()) continue;
      float p = Axis(g->PreferredSize(width), axis);
      // A negative answer means no preference; among several graphics the largest wins.
      if (p >= 0) { s.preferred = std::max(s.preferred, p); known = true; }
    }
  }
  // An element that says nothing about its size keeps the size it was given.
  if (!known) s.preferred = Axis(rt->rect().size(), axis);
  // Applied last, so its values override those found above; a negative field leaves the earlier
  // value alone.
  if (auto* le = go->GetComponent<LayoutElement>(); le && le->enabled()) {
    float mn = axis == 0 ? le->minWidth : le->minHeight;
    float pr = axis == 0 ? le->preferredWidth : le->preferredHeight;
    float fl = axis == 0 ? le->flexibleWidth : le->flexibleHeight;
    if (mn >= 0) s.min = mn;
    if (pr >= 0) s.preferred = pr;
    if (fl >= 0) s.flexible = fl;
  }
  // Preferred never falls below the minimum: 50 and 30 give a preferred size of 50.
  s.preferred = std::max(s.preferred, s.min);
  return s;
}

std::vector<RectTransform*> UiLayout::LayoutChildren(RectTransform* rt) {
  std::vector<RectTransform*> out;
  for (Transform* c : rt->transform()->children()) {
    GameObject* go = c->gameObject();
    if (!go->activeSelf() || go->isDestroyed()) continue;
    auto* crt = go->GetComponent<RectTransform>();
    if (!crt) continue;
    if (auto* le = go->GetComponent<LayoutElement>(); le && le->enabled() && le->ignoreLayout) continue;
    out.push_back(crt);
  }
  return out;
}

void UiLayout::PlaceChild(RectTransform* child, float left, float top, float w, float h) {
  child->anchorMin = child->anchorMax = {0, 1};
  child->sizeDelta = {w, h};
  // The position is that of the pivot, with y up. Left 10, top 20 and size 100 by 40 with a
  // centred pivot give (60, -40).
  child->anchoredPosition = {left + child->pivot.x * w, -(top + (1 - child->pivot.y) * h)};
}

}  // namespace umb
