/*
 * Checks how solid grid cells are merged into boxes with inclusive corners, using pictures drawn
 * as text. MergePicture turns a picture into a set of cells with y growing upwards and gives the
 * merger a lookup into that set. The small shapes pin both the boxes and their order, while the
 * larger picture checks coverage alone and leaves the choice of boxes open.
 */
#include "level/solid_rect_merge.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

namespace umb {
namespace {

// Rows are listed top first, as they look; '#' is solid.
std::vector<CellRect> MergePicture(std::vector<std::string> rows) {
  std::set<std::pair<int, int>> solid;
  int h = static_cast<int>(rows.size());
  int w = 0;
  for (int r = 0; r < h; ++r) {
    w = std::max(w, static_cast<int>(rows[r].size()));
    // Row r lands at y = h - 1 - r, so the last row is y = 0; a short row counts as empty past its
    // end.
    for (int x = 0; x < static_cast<int>(rows[r].size()); ++x)
      if (rows[r][x] == '#') solid.insert({x, h - 1 - r});
  }
  return SolidRectMerge::Merge({0, 0, w - 1, h - 1}, [&](int x, int y) { return solid.count({x, y}) > 0; });
}

TEST(SolidRectMerge, ColliderShapes) {
  EXPECT_EQ(MergePicture({"###", "###"}), (std::vector<CellRect>{{0, 0, 2, 1}})) << "3 x 2 block is one box";
  EXPECT_EQ(MergePicture({"#..", "###"}), (std::vector<CellRect>{{0, 0, 2, 0}, {0, 1, 0, 1}})) << "L shape";
  EXPECT_EQ(MergePicture({"###", "##."}), (std::vector<CellRect>{{0, 0, 1, 0}, {0, 1, 2, 1}}))
      << "a solid cell right of the run stops it growing up";
  EXPECT_EQ(MergePicture({"#.#", "#.#", "..."}), (std::vector<CellRect>{{0, 1, 0, 2}, {2, 1, 2, 2}}));
  EXPECT_TRUE(MergePicture({"...", "..."}).empty());
}

TEST(SolidRectMerge, EveryCellIsCoveredExactlyOnce) {
  std::vector<std::string> rows = {"##.####", "#######", ".#..#.#", "####.##", "#.#####"};
  auto rects = MergePicture(rows);
  int h = static_cast<int>(rows.size());
  std::map<std::pair<int, int>, int> cover;
  for (const auto& r : rects)
    for (int y = r.minY; y <= r.maxY; ++y)
      for (int x = r.minX; x <= r.maxX; ++x) ++cover[{x, y}];
  // Looking up a cell that no box covers yields 0, which is what a '.' expects.
  for (int row = 0; row < h; ++row)
    for (int x = 0; x < static_cast<int>(rows[row].size()); ++x)
      EXPECT_EQ((cover[{x, h - 1 - row}]), (rows[row][x] == '#' ? 1 : 0)) << x << "," << row;
}

TEST(SolidRectMerge, WorksOffTheOriginAndWithNegativeCells) {
  auto rects = SolidRectMerge::Merge({-3, -2, 1, 0}, [](int x, int y) { return x <= -2 && y >= -1; });
  EXPECT_EQ(rects, (std::vector<CellRect>{{-3, -1, -2, 0}}));
}

}  // namespace
}  // namespace umb
