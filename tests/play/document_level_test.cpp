/*
 * Plays a stored online level from its encoded text to the win dialog. The document is built in
 * memory, encoded and left in the global data, where loading the play scene picks it up. The real
 * level templates build it, and the callbacks on the fake play services catch the reported score
 * and the dialog.
 */
#include <gtest/gtest.h>

#include "level/level_document.h"
#include "level/level_document_codec.h"
#include "level/level_templates.h"
#include "level/tile_data.h"
#include "level/tile_map_text.h"
#include "play/level_view.h"
#include "play_fixture.h"

namespace umb::test {
namespace {

/// A stored level document: a floor from cell 0 to 20, the start on cell 1 and the goal on cell 8.
std::string FloorWithGoal() {
  MapDocument doc;
  auto object = [&](ObjectType type, int x) {
    ObjectEntry e;
    e.type = static_cast<int>(type);
    e.tile = {x, 1};
    // The start gets 10001 and the goal 80001, so the two ids differ.
    e.tid = x * 10000 + 1;
    e.scale = {1, 1};
    e.size = {1, 1};
    doc.objects.push_back(e);
  };
  object(ObjectType::Start, 1);
  object(ObjectType::Goal, 8);
  TileMapEntry t;
  t.x0 = 0;
  t.x1 = 20;
  t.y0 = 0;
  t.y1 = 0;
  // The callback ignores its cell coordinates, so all 21 cells hold the same wall word.
  t.data = TileMapText::Encode(t.x0, t.x1, t.y0, t.y1, [](int, int) { return TileData::FromWall(0, false, false, 0).ToWord(); });
  doc.tilemaps.push_back(t);
  return LevelDocumentCodec::Encode(MapDocumentToJson(doc));
}

TEST_F(PlayFixture, AnOnlineLevelDocumentIsBuiltPlayedToItsGoalAndReported) {
  LevelTemplates::Register();
  float score = -1;
  play.completeOnline = [&](const std::string&, float, float, float s) { score = s; };
  bool winDialog = false;
  play.winDialog = [&](const PlayServices::WinInfo&) { winDialog = true; };
  // Play type, level id and document must be in place before the scene loads, since the load reads
  // them.
  auto& data = GlobalDataManager::Instance();
  data.PlayType = LevelPlayType::Online;
  data.CurrentLevelId = "shared-1";
  data.CurrentMapData = FloorWithGoal();
  UserDefault::setCurrentLevel(-100);
  ASSERT_TRUE(Scenes::LoadImmediate("Level_Scene"));
  Frames(1);
  ASSERT_FALSE(MapLoader::instance->LoadFailed());
  ASSERT_NE(Player(), nullptr);
  EXPECT_NE(FindObjectOfType<TilemapView>(), nullptr) << "the walls are drawn";
  SkipPan();
  WaitGrounded();
  // The finger stays down until the goal, as the player runs only while it is held.
  FingerDown();
  ASSERT_TRUE(FramesUntil([&] { return Player()->_didGoal; }, 400)) << "x=" << PlayerPos().x;
  EXPECT_GT(score, 2000) << "400 - time + 2001 - attempts";
  ASSERT_TRUE(FramesUntil([&] { return winDialog; }, 200)) << "the win dialog after the goal animation";
  data.CurrentLevelId.clear();
}

}  // namespace
}  // namespace umb::test
