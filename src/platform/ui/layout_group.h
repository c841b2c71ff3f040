#pragma once
#include "platform/engine/component.h"
#include "platform/ui/ui_layout.h"

namespace umb {

/// Where a block of children sits inside the padded area.
enum class TextAnchor { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight };

struct Padding {
  float left = 0, right = 0, top = 0, bottom = 0;
};

/// Base of the layout groups: arranges the element's children inside its rectangle every layout pass.
class LayoutGroup : public Component {
 public:
  Padding padding;
  TextAnchor childAlignment = TextAnchor::UpperLeft;

  /// The group's own sizes along an axis (from its children), for fitters and enclosing groups.
  virtual LayoutSizes CalcSizes(int axis) = 0;
  /// Sets the children's anchors, positions and (where controlled) sizes inside `rect`.
  virtual void Arrange(const UiRect& rect) = 0;

  RectTransform* rectTransform() const;
  /// 0, 0.5 or 1: the alignment's fraction along an axis (x from the left, y from the top).
  float AlignmentFraction(int axis) const;
  void Awake() override;
};

}  // namespace umb
