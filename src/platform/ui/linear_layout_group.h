#pragma once
#include "platform/ui/layout_group.h"

namespace umb {

/// Children in a row or a column with spacing; optionally sizes them (control) and spreads them (expand).
class LinearLayoutGroup : public LayoutGroup {
 public:
  float spacing = 0;
  bool childControlWidth = false, childControlHeight = false;
  bool childForceExpandWidth = false, childForceExpandHeight = false;
  bool reverseArrangement = false;

  LayoutSizes CalcSizes(int axis) override;
  void Arrange(const UiRect& rect) override;

 protected:
  explicit LinearLayoutGroup(bool vertical) : _vertical(vertical) {}

 private:
  bool Controls(int axis) const { return axis == 0 ? childControlWidth : childControlHeight; }
  bool Expands(int axis) const { return axis == 0 ? childForceExpandWidth : childForceExpandHeight; }
  /// The size used for a child along an axis: its preferred size when controlled, its current size otherwise.
  LayoutSizes ChildSizes(RectTransform* child, int axis) const;
  bool _vertical;
};

/// Children left to right.
class HorizontalLayoutGroup : public LinearLayoutGroup {
 public:
  HorizontalLayoutGroup() : LinearLayoutGroup(false) {}
};

/// Children top to bottom.
class VerticalLayoutGroup : public LinearLayoutGroup {
 public:
  VerticalLayoutGroup() : LinearLayoutGroup(true) {}
};

}  // namespace umb
