/*
 * Draws a set of grid cells as translucent rectangles with one outline around their bounds. The
 * setters replace the old content and reduce it to horizontal runs or a single rectangle, plus a
 * frame; drawing and bounds then turn these inclusive cell ranges into world and screen space
 * using the origin.
 */
#include "editor/tools/cell_overlay.h"

#include <algorithm>
#include <cmath>

#include "level/level_document.h"
#include "platform/render/render_context.h"
#include "platform/render/renderer2d.h"

namespace umb {

void CellOverlay::SetCells(const std::vector<Vec2i>& cells) {
  _runs.clear();
  _frame = {};
  if (cells.empty()) return;
  std::vector<Vec2i> sorted = cells;
  // Sorting by row and then by column lets the loop compare each cell with the last run alone.
  std::sort(sorted.begin(), sorted.end(), [](Vec2i a, Vec2i b) { return a.y != b.y ? a.y < b.y : a.x < b.x; });
  // Neighbouring cells of a row draw as one rectangle: a preview of thousands of cells stays a few hundred.
  for (Vec2i c : sorted) {
    // Adding 1 joins touching cells, and a repeated cell falls into the run as well: x values 2,
    // 3, 3, 5 in one row give the runs 2 to 3 and 5 to 5.
    if (!_runs.empty() && _runs.back().minY == c.y && _runs.back().maxX + 1 >= c.x) {
      _runs.back().maxX = std::max(_runs.back().maxX, c.x);
      continue;
    }
    _runs.push_back({c.x, c.y, c.x, c.y});
  }
  // The sort order already gives the lowest and highest row; the columns still need a pass over
  // the runs.
  _frame = {_runs.front().minX, _runs.front().minY, _runs.front().maxX, _runs.back().maxY};
  for (const CellRect& r : _runs) {
    _frame.minX = std::min(_frame.minX, r.minX);
    _frame.maxX = std::max(_frame.maxX, r.maxX);
  }
}

// An unfilled rectangle has a frame but no runs, so CellCount gives 0 for it while IsEmpty is
// false.
void CellOverlay::SetRect(const CellRect& rect, bool filled) {
  _runs.clear();
  _frame = rect;
  if (filled && !rect.Empty()) _runs.push_back(rect);
}

void CellOverlay::Clear() {
  _runs.clear();
  _frame = {};
}

std::size_t CellOverlay::CellCount() const {
  std::size_t n = 0;
  for (const CellRect& r : _runs)
    n += static_cast<std::size_t>(r.maxX - r.minX + 1) * static_cast<std::size_t>(r.maxY - r.minY + 1);
  return n;
}

BoundsBox CellOverlay::bounds() const {
  if (_frame.Empty()) return {{origin.x, origin.y, 0}, {0, 0, 0}};
  // The maximum cell is included, hence the 1: cells 2 to 4 span three cells. The result is a
  // centre with half sizes.
  float x0 = origin.x + _frame.minX * kCellSize, x1 = origin.x + (_frame.maxX + 1) * kCellSize;
  float y0 = origin.y + _frame.minY * kCellSize, y1 = origin.y + (_frame.maxY + 1) * kCellSize;
  return {{(x0 + x1) / 2, (y0 + y1) / 2, 0}, {(x1 - x0) / 2, (y1 - y0) / 2, 0}};
}

void CellOverlay::Draw(RenderContext& context) {
  // The screen axes may run against the world axes, so the corners are put in order before a width
  // and height are formed.
  auto screen = [&](const CellRect& r) {
    Vec2 a = context.ToScreen({origin.x + r.minX * kCellSize, origin.y + r.minY * kCellSize});
    Vec2 b = context.ToScreen({origin.x + (r.maxX + 1) * kCellSize, origin.y + (r.maxY + 1) * kCellSize});
    return ScreenRect{std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)};
  };
  Renderer2D& target = context.target();
  for (const CellRect& r : _runs) target.FillRect(screen(r), fill);
  if (!_frame.Empty()) target.DrawRect(screen(_frame), outline, outlineWidth);
}

}  // namespace umb
