#pragma once
#include <vector>

#include "platform/ui/ui_rect.h"

namespace umb {

class Canvas;
class RectTransform;

/// Minimum, preferred and flexible size of an element along one axis.
struct LayoutSizes {
  float min = 0, preferred = 0, flexible = 0;
};

/// The layout pass: size fitters and layout groups, top down, once per frame before touches and drawing.
class UiLayout {
 public:
  static void Rebuild(Canvas* canvas);
  /// Rebuilds one subtree at once (after building content, before reading positions).
  static void RebuildSubtree(RectTransform* root);
  /// Sizes an element asks for along axis 0 (x) or 1 (y): its layout element, its layout group, its graphics,
  /// else its current size.
  static LayoutSizes SizesOf(RectTransform* rt, int axis);
  /// Active children that take part in layout, in sibling order.
  static std::vector<RectTransform*> LayoutChildren(RectTransform* rt);
  /// Places a child by its top-left corner (offset from the parent's top-left, y down) and size.
  static void PlaceChild(RectTransform* child, float left, float top, float w, float h);
};

}  // namespace umb
