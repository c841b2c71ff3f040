#include "platform/render/turned_copy.h"

#include <gtest/gtest.h>

namespace umb {
namespace {

// A block may be skipped only if no sample whose top-left texel lies in it can meet a texel that is not clear:
// a texel just right of or below a block marks that block too, and nothing else is marked.
TEST(TurnedCopy, OccupancyMarksEveryBlockASampleCanReachFrom) {
  struct Case {
    int x, y;
    std::vector<int> marked;  // blocks of a 16 x 16 picture in 8 x 8 blocks, row by row
  } cases[] = {
      {5, 5, {0}},
      {8, 3, {0, 1}},         // the first column of the right block is reached from the left one
      {3, 8, {0, 2}},         // likewise the first row of the block below
      {8, 8, {0, 1, 2, 3}},
      {15, 15, {3}},
      {0, 0, {0}},
  };
  for (const Case& c : cases) {
    std::vector<std::uint8_t> px(16 * 16 * 4, 0);
    px[(static_cast<std::size_t>(c.y) * 16 + c.x) * 4 + 3] = 1;  // alpha alone is enough to count
    std::vector<std::uint8_t> blocks = TurnedCopy::Occupancy({px.data(), 16, 16});
    ASSERT_EQ(blocks.size(), 4u);
    std::vector<int> marked;
    for (int i = 0; i < 4; ++i)
      if (blocks[static_cast<std::size_t>(i)]) marked.push_back(i);
    EXPECT_EQ(marked, c.marked) << "texel " << c.x << "," << c.y;
  }
}

}  // namespace
}  // namespace umb
