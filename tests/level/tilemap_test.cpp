/*
 * Checks the sparse tile map: storing and counting words by cell, the bounds kept around them, the
 * order in which tiles are visited, and the 2 x 2 matrix a word's top bits stand for. The visiting
 * order matters twice, since the rectangle visit is compared with the full visit filtered to the
 * same cells. The matrix tests first fix what the bits do one by one, then that stored wall words
 * draw the intended turn.
 */
#include "platform/tilemap/tilemap.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"

namespace umb {
namespace {

// The world is reset on both sides of a test, so each one starts with a new map and leaves no
// objects behind for the next.
class TilemapTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Engine::Instance().ResetWorld();
    map = GameObject::Create("map")->AddComponent<Tilemap>();
  }
  void TearDown() override { Engine::Instance().ResetWorld(); }
  Tilemap* map = nullptr;
};

TEST_F(TilemapTest, CellsAcrossChunksAndNegativeCoordinates) {
  const Vec2i cells[] = {{0, 0}, {-1, -1}, {15, 16}, {-17, 40}, {1000, -1000}};
  for (int i = 0; i < 5; ++i) map->SetTile(cells[i], static_cast<std::uint32_t>(i));
  // The first cell holds word 0, which must read back as a tile and be counted, unlike kEmpty.
  for (int i = 0; i < 5; ++i) EXPECT_EQ(map->GetTile(cells[i]), static_cast<std::uint32_t>(i));
  EXPECT_EQ(map->GetTile({1, 0}), Tilemap::kEmpty);
  EXPECT_EQ(map->tileCount(), 5);
  map->SetTile({0, 0}, 7);  // overwrite keeps the count
  map->SetTile({-1, -1}, Tilemap::kEmpty);
  EXPECT_EQ(map->tileCount(), 4);
}

TEST_F(TilemapTest, BoundsGrowWithTilesAndShrinkOnlyWhenCompressed) {
  EXPECT_LT(map->boundsMax().x, map->boundsMin().x);
  map->SetTile({-3, 2}, 1);
  map->SetTile({4, 9}, 1);
  EXPECT_EQ(map->boundsMin(), (Vec2i{-3, 2}));
  EXPECT_EQ(map->boundsMax(), (Vec2i{4, 9}));
  // Clearing a tile leaves the bounds too wide until CompressBounds runs; once the last tile is
  // gone, compressing gives 0 to -1, a range with no cells.
  map->SetTile({4, 9}, Tilemap::kEmpty);
  EXPECT_EQ(map->boundsMax(), (Vec2i{4, 9}));
  map->CompressBounds();
  EXPECT_EQ(map->boundsMax(), (Vec2i{-3, 2}));
  map->SetTile({-3, 2}, Tilemap::kEmpty);
  map->CompressBounds();
  EXPECT_EQ(map->boundsMin(), (Vec2i{0, 0}));
  EXPECT_EQ(map->boundsMax(), (Vec2i{-1, -1}));
}

TEST_F(TilemapTest, VisitsRowsBottomUpEachLeftToRight) {
  map->SetTile({20, 1}, 1);
  map->SetTile({-20, 1}, 2);
  map->SetTile({3, -30}, 3);
  map->SetTile({0, 1}, 4);
  std::vector<std::uint32_t> order;
  map->ForEachTile([&](Vec2i, std::uint32_t w) { order.push_back(w); });
  // Row -30 comes first, then row 1 from x = -20 through 0 to 20, whatever the order of insertion.
  EXPECT_EQ(order, (std::vector<std::uint32_t>{3, 2, 4, 1}));
}

// A view's rectangle visits exactly the cells of the whole-map visit that lie in it, in the same order, across
// chunks and below zero.
TEST_F(TilemapTest, VisitingARectangleIsTheWholeVisitCutToIt) {
  // Each word encodes its own cell, (-50, -40) as 50060, so a word reported for the wrong cell
  // fails the comparison.
  for (int y = -40; y < 40; y += 3)
    for (int x = -50; x < 50; x += 2) map->SetTile({x, y}, static_cast<std::uint32_t>((x + 100) * 1000 + y + 100));
  struct Box {
    Vec2i min, max;
  };
  // The boxes cut through the tiles, enclose them all, or hit none: x = 5 is a column the loop
  // above skips, and x = 60 lies right of the last tile.
  for (Box b : {Box{{-17, -9}, {21, 33}}, Box{{-100, -100}, {100, 100}}, Box{{5, 5}, {5, 5}}, Box{{60, 0}, {70, 9}}}) {
    std::vector<std::pair<Vec2i, std::uint32_t>> whole, part;
    map->ForEachTile([&](Vec2i c, std::uint32_t w) {
      if (c.x >= b.min.x && c.x <= b.max.x && c.y >= b.min.y && c.y <= b.max.y) whole.push_back({c, w});
    });
    map->ForEachTileIn(b.min, b.max, [&](Vec2i c, std::uint32_t w) { part.push_back({c, w}); });
    EXPECT_EQ(part, whole) << b.min.x << "," << b.min.y;
  }
}

TEST_F(TilemapTest, CellMatrixTurnsThenFlips) {
  float m[4];
  // The matrix is stored by columns: m[0] and m[1] are where the x axis goes, m[2] and m[3] where
  // the y axis goes.
  auto apply = [&](Vec2 p) { return Vec2{m[0] * p.x + m[2] * p.y, m[1] * p.x + m[3] * p.y}; };
  Tilemap::CellMatrix(0x00000001u, m);
  EXPECT_EQ(apply({1, 0}), (Vec2{1, 0}));
  Tilemap::CellMatrix(0x20000001u, m);  // the bit alone turns right
  EXPECT_EQ(apply({1, 0}), (Vec2{0, -1}));
  Tilemap::CellMatrix(0xC0000001u, m);  // both flips: half turn
  EXPECT_EQ(apply({1, 0}), (Vec2{-1, 0}));
  EXPECT_EQ(apply({0, 1}), (Vec2{0, -1}));
  Tilemap::CellMatrix(0x40000001u, m);  // horizontal flip only
  EXPECT_EQ(apply({1, 1}), (Vec2{-1, 1}));
}

TEST_F(TilemapTest, WallWordsDrawTheEditorRotationCounterClockwise) {
  // Editor rotations count left turns (one right turn is 270); the stored word must draw the same turn.
  const std::uint32_t words[] = {0x00000000u, 0xE0000000u, 0xC0000000u, 0x20000000u};  // 0, 90, 180, 270
  // For 90, the word 0xE0000000 turns right and then flips both ways: (1, 0) goes to (0, -1) and
  // then to (0, 1), a left quarter turn.
  for (int i = 0; i < 4; ++i) {
    float m[4];
    Tilemap::CellMatrix(words[i], m);
    float r = i * 90 * kDeg2Rad;
    EXPECT_NEAR(m[0], std::cos(r), 1e-6) << i * 90;
    EXPECT_NEAR(m[1], std::sin(r), 1e-6) << i * 90;
    EXPECT_NEAR(m[2], -std::sin(r), 1e-6) << i * 90;
    EXPECT_NEAR(m[3], std::cos(r), 1e-6) << i * 90;
  }
}

}  // namespace
}  // namespace umb
