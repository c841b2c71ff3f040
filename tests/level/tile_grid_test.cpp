/*
 * Pins the stored formats and cell arithmetic of level tiles: wall orientation packed into a
 * 32-bit word, words written as text, world positions turned into cells, and the bounds around a
 * level. Tile text fills a box of cells row by row from the lowest y, where '_' skips one cell and
 * a run of hex digits gives one word.
 */
#include <gtest/gtest.h>

#include "level/level_extents.h"
#include "level/tile_data.h"
#include "level/tile_map_text.h"
#include "level/tile_utils.h"

namespace umb {
namespace {

TEST(TileData, WallOrientationBecomesFlipsAndQuarterTurn) {
  struct Case {
    bool flipX, flipY;
    int rot;
    bool wantX, wantY, wantRot;
  } cases[] = {
      {false, false, 0, false, false, false}, {false, false, 90, true, true, true},
      {false, false, 180, true, true, false}, {false, false, 270, false, false, true},
      {true, false, 180, false, true, false}, {false, true, 270, false, true, true},
  };
  // A turn of 90 gives both flips plus the quarter-turn bit, 180 both flips, 270 the bit alone;
  // the wall's own flips then toggle these. With flipX and 180, X is toggled back off and only Y
  // stays set.
  for (const auto& c : cases) {
    TileData d = TileData::FromWall(1, c.flipX, c.flipY, c.rot);
    EXPECT_EQ(d.flipX, c.wantX) << c.rot;
    EXPECT_EQ(d.flipY, c.wantY) << c.rot;
    EXPECT_EQ(d.rotated90, c.wantRot) << c.rot;
    EXPECT_EQ(TileData::FromWord(d.ToWord()), d);
  }
  EXPECT_EQ(TileData::FromWall(2, false, false, 180).ToWord(), 0xC0000002u);
  EXPECT_EQ(TileData::FromWall(0, false, false, 270).ToWord(), 0x20000000u);
  EXPECT_TRUE(TileData::FromWord(TileData::kEmptyWord).IsEmpty());
}

TEST(TileMapText, FourCellTextFillsFourConsecutiveCells) {
  TileMapEntry e{3, 6, -1, -1, "_0000000100000000_", {}};
  std::vector<TileCell> cells;
  ASSERT_TRUE(TileMapText::Decode(e, {}, cells));
  // Word 0 is a real tile, so cell 5 is listed; only the '_' cells 3 and 6 are left out.
  EXPECT_EQ(cells, (std::vector<TileCell>{{4, -1, 1u}, {5, -1, 0u}}));
  EXPECT_EQ(TileMapText::Encode(3, 6, -1, -1, [](int x, int) { return x == 4   ? 1u
                                                                      : x == 5 ? 0u
                                                                               : 0xFFFFFFFFu; }),
            e.data);
}

TEST(TileMapText, RowsWrapAtTheWidthAndAShortLastWordIsRead) {
  TileMapEntry e{0, 1, 5, 6, "__C0000002A", {}};
  std::vector<TileCell> cells;
  ASSERT_TRUE(TileMapText::Decode(e, {}, cells));
  // The box is two columns wide, so the two skips use up row 5 and both words land in row 6.
  EXPECT_EQ(cells, (std::vector<TileCell>{{0, 6, 0xC0000002u}, {1, 6, 0xAu}}));
}

TEST(TileMapText, RefusesTextItCannotPlace) {
  // The limit applies to where a word lands, not just to the entry's box: row 99 is within 100,
  // but two skips at width 1 carry the word to row 101.
  LevelLimits limits;
  limits.maxTileCoord = 100;
  const TileMapEntry bad[] = {
      {0, 1, 0, 0, "0000000G", {}},      // not hexadecimal
      {5, 4, 0, 0, "00000001", {}},      // no columns
      {0, 0, 99, 99, "__00000001", {}},  // row 101 past the limit
  };
  for (const auto& e : bad) {
    std::vector<TileCell> cells;
    EXPECT_FALSE(TileMapText::Decode(e, limits, cells)) << e.data;
    EXPECT_TRUE(cells.empty());
  }
}

TEST(TileUtils, CellArithmetic) {
  EXPECT_EQ(TileUtils::TileToId({12, 34}), 120034);
  EXPECT_EQ(TileUtils::CoordFromTileId(120034), (Vec2i{12, 34}));
  EXPECT_EQ(TileUtils::TileToId({-1, 5}), -9995);
  EXPECT_EQ(TileUtils::CoordFromTileId(-9995), (Vec2i{0, -9995})) << "negative columns do not come back";
  Vec2 origin{1, -1};
  // A position just short of column 3's edge still counts as column 3, which absorbs float error;
  // below the origin the index goes down to -1 instead of truncating to 0.
  EXPECT_EQ(TileUtils::WorldToCell({1.0f + 0.64f * 3 - 0.000001f, -1.0f}, origin), (Vec2i{3, 0}));
  EXPECT_EQ(TileUtils::WorldToCell({0.99f, -1.01f}, origin), (Vec2i{-1, -1}));
  Vec3 c = TileUtils::CellCentre({2, 1}, origin);
  EXPECT_FLOAT_EQ(c.x, 1 + 2.5f * 0.64f);
  EXPECT_FLOAT_EQ(c.y, -1 + 1.5f * 0.64f);
  EXPECT_FLOAT_EQ(TileUtils::CutToTenth(1.29f), 1.2f);
  EXPECT_FLOAT_EQ(TileUtils::CutToTenth(-1.21f), -1.3f);
}

TEST(LevelExtents, LimitBoundsHaveTwoCellsSideAndFiveCellsVerticalMargin) {
  LevelExtents e;
  // The margins are added to the last index itself: 9 + 2 = 11 cell widths on the right and 4 + 5
  // = 9 on top, against -2 and -5 on the low sides.
  e.Set(0, 9, 0, 4);
  BoundsBox b = e.LimitBounds();
  EXPECT_FLOAT_EQ(b.min().x, -1.28f);
  EXPECT_FLOAT_EQ(b.max().x, 0.64f * 11);
  EXPECT_FLOAT_EQ(b.min().y, -3.2f);
  EXPECT_FLOAT_EQ(b.max().y, 0.64f * 9);

  e.Set(0, -20, 0, -20);  // inverted extents of an empty level clamp to no size
  EXPECT_EQ(e.LimitBounds().extents, (Vec3{0, 0, 0}));

  e.Set(0, 0, 0, 0);
  e.IncludeWorldBox(BoundsBox{{3.2f, -0.32f, 0}, {0.32f, 0.32f, 0}}, {0, 0});
  EXPECT_EQ(e.maxX, 6);   // trunc(3.52 / 0.64 + 0.5)
  EXPECT_EQ(e.minY, -1);  // trunc(-0.64 / 0.64 - 0.5)
}

}  // namespace
}  // namespace umb
