#pragma once
#include "platform/ui/layout_group.h"

namespace umb {

/// Children in equal cells, row by row from the top left (or column by column).
class GridLayoutGroup : public LayoutGroup {
 public:
  enum class Axis { Horizontal, Vertical };
  enum class Constraint { Flexible, FixedColumnCount, FixedRowCount };

  Vec2 cellSize{100, 100};
  Vec2 spacing{0, 0};
  Axis startAxis = Axis::Horizontal;
  Constraint constraint = Constraint::Flexible;
  int constraintCount = 2;

  LayoutSizes CalcSizes(int axis) override;
  void Arrange(const UiRect& rect) override;
  /// Columns and rows for `count` children in a rectangle of this width / height.
  void GridShape(int count, const UiRect& rect, int& cols, int& rows) const;
};

}  // namespace umb
