#include "tools/icon/app_icon_painter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>

namespace umb {
namespace {

TEST(AppIconPainter, EverySizeIsARoundedTileWithThePlayerOnIt) {
  // The installed hicolor sizes: each is drawn on its own, so a scale fault shows at one size and not another.
  for (int size : {16, 22, 24, 32, 48, 64, 128, 256, 512}) {
    SCOPED_TRACE("size " + std::to_string(size));
    TextureHandle icon = AppIconPainter::Paint(size);
    ASSERT_EQ(icon.width(), size);
    ASSERT_EQ(icon.height(), size);
    const auto& px = icon.data()->rgba;
    auto at = [&](int x, int y, int channel) { return px[(static_cast<std::size_t>(y) * size + x) * 4 + channel]; };

    // Rounded corners let the desktop's background through.
    for (auto [x, y] : {std::pair{0, 0}, {size - 1, 0}, {0, size - 1}, {size - 1, size - 1}})
      EXPECT_LT(at(x, y, 3), 8) << "corner " << x << "," << y;
    // Inside the outline nothing is see-through: top to bottom through the middle.
    const int margin = static_cast<int>(std::ceil(std::max(0.5f, size / 32.0f))) + 1;
    for (int y = margin; y < size - margin; ++y) EXPECT_EQ(at(size / 2, y, 3), 255) << "row " << y;
    // The player's body, pale and opaque, rests on the floor left of the middle.
    const int bx = static_cast<int>(size * 0.45f), by = static_cast<int>(size * 39 / 64.0f);
    EXPECT_EQ(at(bx, by, 3), 255);
    for (int ch = 0; ch < 3; ++ch) EXPECT_GT(at(bx, by, ch), 200) << "channel " << ch;
    // and the room around it stays dark, so the glow reads as light.
    EXPECT_LT(at(size - margin - 1, size / 2, 0), 100);
  }
}

TEST(AppIconPainter, RefusesSizesOutsideTheRange) {
  EXPECT_THROW(AppIconPainter::Paint(8), std::invalid_argument);
  EXPECT_THROW(AppIconPainter::Paint(4096), std::invalid_argument);
}

}  // namespace
}  // namespace umb
