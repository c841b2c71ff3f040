/*
 * Lays children out in equal cells. GridShape turns a child count and a rectangle into columns and
 * rows; CalcSizes reports sizes from that shape, and Arrange uses the same shape to place the
 * children, so both must keep sharing it.
 */
#include "platform/ui/grid_layout_group.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/rect_transform.h"

namespace umb {

void GridLayoutGroup::GridShape(int count, const UiRect& rect, int& cols, int& rows) const {
  count = std::max(count, 1);
  int k = std::max(constraintCount, 1);
  if (constraint == Constraint::FixedColumnCount) {
    cols = k;
    // Rounds up so a part-filled row still counts: 7 children in 3 columns give (7 + 2) / 3 = 3
    // rows.
    rows = (count + cols - 1) / cols;
  } else if (constraint == Constraint::FixedRowCount) {
    rows = k;
    cols = (count + rows - 1) / rows;
  } else if (startAxis == Axis::Horizontal) {
    float inner = rect.w - padding.left - padding.right;
    // The last cell needs no gap after it, so one spacing is added before dividing: 320 wide with
    // cells of 100 and gaps of 10 gives 330 / 110 = 3. The 0.001 keeps rounding error from losing
    // an exact fit.
    cols = std::max(1, static_cast<int>(std::floor((inner + spacing.x + 0.001f) / (cellSize.x + spacing.x))));
    cols = std::min(cols, count);
    rows = (count + cols - 1) / cols;
  } else {
    float inner = rect.h - padding.top - padding.bottom;
    rows = std::max(1, static_cast<int>(std::floor((inner + spacing.y + 0.001f) / (cellSize.y + spacing.y))));
    rows = std::min(rows, count);
    cols = (count + rows - 1) / rows;
  }
}

LayoutSizes GridLayoutGroup::CalcSizes(int axis) {
  int n = static_cast<int>(UiLayout::LayoutChildren(rectTransform()).size());
  int cols = 1, rows = 1;
  // A flexible grid is shaped by the current rectangle, so its preferred height depends on the
  // width already set.
  GridShape(n, rectTransform()->rect(), cols, rows);
  LayoutSizes s;
  if (axis == 0) {
    s.preferred = padding.left + padding.right + cols * cellSize.x + std::max(0, cols - 1) * spacing.x;
    s.min = constraint == Constraint::Flexible ? padding.left + padding.right + cellSize.x : s.preferred;
  } else {
    s.preferred = padding.top + padding.bottom + rows * cellSize.y + std::max(0, rows - 1) * spacing.y;
    s.min = constraint == Constraint::Flexible ? padding.top + padding.bottom + cellSize.y : s.preferred;
  }
  // GridShape counts at least one child, so an empty grid is cut back to its padding here.
  if (n == 0) s.min = s.preferred = axis == 0 ? padding.left + padding.right : padding.top + padding.bottom;
  return s;
}

void GridLayoutGroup::Arrange(const UiRect& rect) {
  auto children = UiLayout::LayoutChildren(rectTransform());
  if (children.empty()) return;
  int n = static_cast<int>(children.size()), cols = 1, rows = 1;
  GridShape(n, rect, cols, rows);
  float blockW = cols * cellSize.x + (cols - 1) * spacing.x;
  float blockH = rows * cellSize.y + (rows - 1) * spacing.y;
  float innerW = rect.w - padding.left - padding.right, innerH = rect.h - padding.top - padding.bottom;
  // When the block is larger than the inner area, the spare space is negative and centred or
  // far-side alignment overflows the near edge.
  float x0 = padding.left + (innerW - blockW) * AlignmentFraction(0);
  float y0 = padding.top + (innerH - blockH) * AlignmentFraction(1);
  for (int i = 0; i < n; ++i) {
    int col = startAxis == Axis::Horizontal ? i % cols : i / rows;
    int row = startAxis == Axis::Horizontal ? i / cols : i % rows;
    UiLayout::PlaceChild(children[i], x0 + col * (cellSize.x + spacing.x), y0 + row * (cellSize.y + spacing.y),
                         cellSize.x, cellSize.y);
  }
}

}  // namespace umb
