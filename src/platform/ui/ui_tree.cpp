/*
 * Walks a canvas by mutual recursion: Walk works out one element's rectangle, matrix and group
 * state and hands them to the visitor, then WalkChildren adds that element's mask and walks its
 * children. Inherited state goes down in copies, so siblings cannot affect each other.
 */
#include "platform/ui/ui_tree.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/game_object.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/rect_mask.h"
#include "platform/ui/rect_transform.h"

namespace umb {

namespace {
void WalkChildren(const UiNode& n, const std::function<bool(const UiNode&)>& visit);

void Walk(const UiNode& parent, Transform* t, const std::function<bool(const UiNode&)>& visit) {
  GameObject* go = t->gameObject();
  if (!go->activeSelf() || go->isDestroyed()) return;
  RectTransform* rt = go->GetComponent<RectTransform>();
  if (!rt) return;  // not part of the interface tree
  UiNode n = parent;
  n.rt = rt;
  n.toCanvas = parent.toCanvas * rt->LocalMatrixIn(parent.rect);
  n.rect = rt->RectIn(parent.rect);
  if (std::fabs(n.toCanvas.a * n.toCanvas.d - n.toCanvas.b * n.toCanvas.c) < 1e-10f) return;
  for (CanvasGroup* g : go->GetComponents<CanvasGroup>()) {
    if (!g->enabled()) continue;
    // Discards what came from above and from earlier groups on this object: under a parent alpha
    // of 0.5, a group alpha of 0.8 gives 0.8 instead of 0.4.
    if (g->ignoreParentGroups) { n.alpha = 1; n.interactable = true; n.blocksRaycasts = true; }
    n.alpha *= g->alpha;
    n.interactable = n.interactable && g->interactable;
    n.blocksRaycasts = n.blocksRaycasts && g->blocksRaycasts;
  }
  if (!visit(n)) return;
  WalkChildren(n, visit);
}

void WalkChildren(const UiNode& n, const std::function<bool(const UiNode&)>& visit) {
  GameObject* go = n.rt->gameObject();
  // The mask goes into a copy because it clips the children, not the element that carries it.
  UiNode childBase = n;
  if (RectMask* m = go->GetComponent<RectMask>(); m && m->enabled()) {
    Vec2 a = n.toCanvas.Apply({n.rect.xMin(), n.rect.yMin()});
    Vec2 b = n.toCanvas.Apply({n.rect.xMax(), n.rect.yMax()});
    // min and abs keep the size positive when a negative scale swaps the corners.
    UiRect own{std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)};
    childBase.clip = n.clipped ? n.clip.Intersect(own) : own;
    childBase.clipped = true;
  }
  // Children may be added while visiting (a drop-down opening); walk a copy.
  auto children = go->transform()->children();
  for (Transform* c : children) Walk(childBase, c, visit);
}
}  // namespace

void VisitUiChildren(const UiNode& node, const std::function<bool(const UiNode&)>& visit) {
  // A node given to a visitor does not include its own mask in `clip`; WalkChildren adds it here.
  if (node.rt) WalkChildren(node, visit);
}

void VisitUiTree(Canvas* canvas, const std::function<bool(const UiNode&)>& visit) {
  if (!canvas || !canvas->isActiveAndEnabled()) return;
  UiNode root;
  root.rect = UiRect{};
  Walk(root, canvas->transform(), visit);
}

}  // namespace umb
