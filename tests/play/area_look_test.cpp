// Each area looks its own: its wall tiles and far layer differ from every other area's, and the eight decoration
// pictures are eight different pictures.
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "platform/render/texture.h"
#include "play/area_look.h"

namespace umb::test {
namespace {

// Mean difference of two pictures' colour and coverage, 0..255; pictures of different sizes count as different.
double Difference(const TextureData* a, const TextureData* b) {
  if (!a || !b || a->width != b->width || a->height != b->height) return 255;
  double sum = 0;
  for (std::size_t i = 0; i < a->rgba.size(); ++i) sum += std::abs(int(a->rgba[i]) - int(b->rgba[i]));
  return sum / static_cast<double>(a->rgba.size());
}

TEST(AreaLook, EveryAreaHasItsOwnWallsAndEveryDecorationItsOwnPicture) {
  for (int kind = 0; kind < 3; ++kind)
    for (int a = 0; a < AreaLook::kAreas; ++a)
      for (int b = a + 1; b < AreaLook::kAreas; ++b)
        EXPECT_GT(Difference(AreaLook::Wall(a, kind).data(), AreaLook::Wall(b, kind).data()), kind == 2 ? 2.0 : 8.0)
            << "wall kind " << kind << " of areas " << a << " and " << b;
  for (int a = 0; a < AreaLook::kAreas; ++a)
    EXPECT_GT(Difference(AreaLook::Wall(a, 0).data(), AreaLook::Wall(a, 1).data()), 3.0) << "the two looks of area " << a;
  for (int i = 0; i < AreaLook::kDecorations; ++i)
    for (int j = i + 1; j < AreaLook::kDecorations; ++j)
      EXPECT_GT(Difference(AreaLook::Decoration(i).texture.data(), AreaLook::Decoration(j).texture.data()), 8.0)
          << "decorations " << i << " and " << j;
}

}  // namespace
}  // namespace umb::test
