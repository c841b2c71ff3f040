/*
 * Sets sizeDelta per axis so the element ends up at its minimum or preferred size.
 */
#include "platform/ui/content_size_fitter.h"

#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_layout.h"

namespace umb {

void ContentSizeFitter::Apply(const UiRect& parentRect) {
  RectTransform* rt = GetComponent<RectTransform>();
  if (!rt) return;
  for (int axis = 0; axis < 2; ++axis) {
    FitMode mode = fit(axis);
    if (mode == FitMode::Unconstrained) continue;
    LayoutSizes s = UiLayout::SizesOf(rt, axis);
    float size = mode == FitMode::MinSize ? s.min : s.preferred;
    // The anchored span already adds to the size, so it is subtracted: 300 wanted with anchors
    // covering half of a 400 parent gives 100.
    if (axis == 0) rt->sizeDelta.x = size - (rt->anchorMax.x - rt->anchorMin.x) * parentRect.w;
    else rt->sizeDelta.y = size - (rt->anchorMax.y - rt->anchorMin.y) * parentRect.h;
  }
}

}  // namespace umb
