#pragma once
#include "platform/engine/component.h"
#include "platform/engine/gui.h"
#include "platform/engine/transform.h"
#include "platform/ui/ui_rect.h"

namespace umb {

class Canvas;

/// Placement of an interface element inside its parent's rectangle: anchors (fractions of the parent), pivot
/// (fraction of itself), the pivot's offset from the anchor point and the size beyond the anchors' span.
/// Hierarchy and draw order come from the GameObject's Transform; its local scale and z rotation apply about
/// the pivot, but its local position is not used.
class RectTransform : public Component {
 public:
  Vec2 anchorMin{0.5f, 0.5f};
  Vec2 anchorMax{0.5f, 0.5f};
  Vec2 pivot{0.5f, 0.5f};
  Vec2 anchoredPosition{0, 0};
  Vec2 sizeDelta{100, 100};

  /// The rectangle in this element's own space (origin at the pivot).
  UiRect rect() const;
  /// The same, from a parent rectangle already known (avoids walking up again).
  UiRect RectIn(const UiRect& parentRect) const;
  /// Where the pivot sits in the parent's space.
  Vec2 PivotIn(const UiRect& parentRect) const;
  /// Own space → parent space (translation to the pivot, then rotation and scale of the Transform).
  Affine2D LocalMatrixIn(const UiRect& parentRect) const;
  /// Own space → the root canvas's space.
  Affine2D CanvasMatrix() const;
  /// This element's four corners in canvas space: lower-left, upper-left, upper-right, lower-right.
  void CanvasCorners(Vec2 out[4]) const;
  /// Axis-aligned bounds of the element in canvas space.
  UiRect CanvasBounds() const;
  /// Bounds in screen pixels (origin top left, y down), for hit tests and clipping.
  ScreenRect ScreenBounds() const;

  /// Both anchors at once, and the common set-ups.
  void SetAnchors(Vec2 min, Vec2 max) { anchorMin = min; anchorMax = max; }
  /// Anchors stretched over the whole parent, no offsets.
  void Stretch();
  /// Size along one axis (0 = x, 1 = y) kept as given, whatever the anchors.
  void SetSizeWithCurrentAnchors(int axis, float size);
  Vec2 Size() const { Vec2 s = rect().size(); return s; }

  /// The parent element, or nothing at the root of an interface tree.
  RectTransform* parentRect() const;
  /// The root canvas this element belongs to (searched up the hierarchy).
  Canvas* rootCanvas() const;
};

}  // namespace umb
