/*
 * Checks how the record of one placed object is written to JSON and read back, above all its
 * movement. Records start from an item of the default catalogue, and that item has a say in the
 * reading: it decides whether the object turns by itself and can rule out movement. Reading also
 * returns a box around all that the object can reach. The last test looks at the catalogue itself.
 */
#include "level/level_object_data.h"

#include <gtest/gtest.h>

#include "level/tile_object_model.h"
#include "platform/json/canonical_json.h"

namespace umb {
namespace {

// Builds a record for a cell: tile {3, 4} gets the id 30004 and the centre (3.5 * 0.64, 4.5 *
// 0.64) = (2.24, 2.88). The type needs an item with index 0 in the catalogue, as the lookup is
// dereferenced at once.
LevelObjectData Placed(ObjectType type, Vec2i tile) {
  LevelObjectData d;
  d.Config = *TileObjectModel::Default().FindItemDataWithType(type, 0);
  d.Tile = tile;
  d.TileId = tile.x * 10000 + tile.y;
  d.WorldPosition = {(tile.x + 0.5f) * kCellSize, (tile.y + 0.5f) * kCellSize, 0};
  return d;
}

TEST(LevelObjectData, DelayIsWrittenAsTheExactFloatButPositionsAsSevenDigits) {
  LevelObjectData d = Placed(ObjectType::Moving0, {3, 4});
  d.SetCanMove(true);
  d.Move.startDelay = 0.1f;
  // The same 0.1f stands once as a position and once as a delay. The nearest float is
  // 0.10000000149..., which seven digits shorten to 0.1 and the delay keeps. An element lists
  // position, delay and speed in this order, while the JSON puts speed first.
  d.Move.PathElements = {{{0.1f, 0, 0}, 0.1f, 2}};
  std::string text = CanonicalJson::Write(d.GetJson());
  EXPECT_NE(text.find(R"("delay":0.100000001490116,)"), std::string::npos) << text;
  EXPECT_NE(text.find(R"({"spd":2,"dly":0.100000001490116,"pos":[0.1,0]})"), std::string::npos) << text;
  EXPECT_EQ(text.find("trigger_info"), std::string::npos) << "written only for manual triggers";

  d.Move.moveTrigger = MoveTrigger::Manual;
  text = CanonicalJson::Write(d.GetJson());
  // The default trigger area lies one cell to the left of the object: 2.24 - 0.64 = 1.6, at the
  // same height of 2.88 and with scale 1.
  EXPECT_NE(text.find(R"("trigger":3,"trigger_info":[1.6,2.88,1,1]})"), std::string::npos) << text;
}

TEST(LevelObjectData, NanDelayIsWrittenAsZero) {
  LevelObjectData d = Placed(ObjectType::SpikeTrap, {0, 0});
  d.SetCanMove(true);
  // JSON has no way to write NaN, so the value must be replaced before it gets there.
  d.Move.startDelay = std::numeric_limits<float>::quiet_NaN();
  EXPECT_NE(CanonicalJson::Write(d.GetJson()).find(R"("delay":0,)"), std::string::npos);
}

TEST(LevelObjectData, SpikeTrapReadsCanMoveThoughItsItemIsNotMovable) {
  // States what the test rests on: should the catalogue make the trap movable, the checks below
  // would prove nothing.
  ASSERT_FALSE(TileObjectModel::Default().FindItemDataWithType(ObjectType::SpikeTrap, 0)->Movable);
  OrderedJson entry = OrderedJson::parse(
      R"({"type":22,"index":0,"scale":[1,1],"rot":0,"tile":[0,0],"tid":0,"size":[1,1],"auto_rot":true,)"
      R"("can_move":true,"move":{"loop":2,"ease":false,"index":1.5,"delay":0.25,"path":[)"
      R"({"spd":1,"dly":0,"pos":[0,0]},{"spd":1,"dly":0,"pos":[0,2]},{"spd":1,"dly":0,"pos":[0,4]}],"trigger":1}})");
  LevelObjectData trap = Placed(ObjectType::SpikeTrap, {0, 0});
  // The trap takes its movement from the entry, but auto_rot from its item, although the entry
  // says true. An index halfway between two numbers goes to the even one, so 1.5 becomes 2.
  trap.DoParse(entry, {0, 0, 0});
  EXPECT_TRUE(trap.CanMove);
  EXPECT_FALSE(trap.AutoRotation) << "the trap's item does not turn by itself";
  EXPECT_EQ(trap.Move.CycleOption, MoveCycleOption::OnlyOnce);
  EXPECT_EQ(trap.Move.StartIndex, 2) << "1.5 rounds half to even";
  EXPECT_FLOAT_EQ(trap.Move.startDelay, 0.25f);
  EXPECT_EQ(trap.Move.PathElements.size(), 3u);
  EXPECT_EQ(trap.Move.moveTrigger, MoveTrigger::CameraDone);

  // A key is not movable: the same members are ignored.
  LevelObjectData key = Placed(ObjectType::Key, {0, 0});
  // Set here so that the test does not depend on the catalogue's entry for keys.
  key.Config.Movable = false;
  entry["type"] = 18;
  key.DoParse(entry, {0, 0, 0});
  EXPECT_FALSE(key.CanMove);
  EXPECT_TRUE(key.Move.PathElements.empty());
}

TEST(LevelObjectData, ParsedBoxCoversCellPathAndTriggerArea) {
  LevelObjectData d = Placed(ObjectType::Moving0, {2, 0});  // centre (1.6, 0.32)
  OrderedJson entry = OrderedJson::parse(
      R"({"type":10,"index":0,"scale":[2,-1],"rot":0,"tile":[2,0],"tid":20000,"size":[1,1],"auto_rot":false,)"
      R"("can_move":true,"move":{"loop":0,"ease":true,"index":0,"delay":0,"path":[)"
      R"({"spd":1,"dly":0,"pos":[0,0]},{"spd":1,"dly":0,"pos":[3.2,0]}],"trigger":3,"trigger_info":[0,-2]}})");
  // Path positions are offsets from the object's centre, while the trigger position is a place in
  // the world. Half the object's size is 0.32 times the absolute scale, 0.64 wide and 0.32 high
  // here, so the mirrored height of -1 still widens the box. The right edge is 1.6 + 3.2 + 0.64 =
  // 5.44 and the lower one -2 - 0.32 = -2.32.
  BoundsBox box = d.DoParse(entry, {1.28f, 0, 0});
  EXPECT_EQ(d.Move.AccelerationType, MoveAcceleration::EaseOut);
  EXPECT_EQ(d.Move.TriggerScale, (Vec2{0, 0})) << "missing trigger_info elements count as 0";
  EXPECT_FLOAT_EQ(box.min().x, 0 - 0.64f);  // trigger x 0, less |2| × 0.32
  EXPECT_FLOAT_EQ(box.max().x, 1.6f + 3.2f + 0.64f);
  EXPECT_FLOAT_EQ(box.min().y, -2 - 0.32f);
  EXPECT_FLOAT_EQ(box.max().y, 0.32f + 0.32f);
}

TEST(LevelObjectData, FirstMoveGetsTheDefaultPathTurnedWithTheObject) {
  LevelObjectData d = Placed(ObjectType::Moving0, {0, 0});
  // The rotation has to be set first, because SetCanMove creates the default path and turns it by
  // the angle it finds at that moment.
  d.Rotation = 90;
  d.SetCanMove(true);
  ASSERT_EQ(d.Move.PathElements.size(), 2u);
  EXPECT_NEAR(d.Move.PathElements[1].Position.x, 0.64f, 1e-6);
  EXPECT_NEAR(d.Move.PathElements[1].Position.y, 0, 1e-6);
  // The trigger area does not turn with the object: it stays one cell to the left of it.
  EXPECT_FLOAT_EQ(d.Move.TriggerPosition.x, d.WorldPosition.x - 0.64f);
}

TEST(TileObjectModel, FindsItemsByKindAndIndexAndNumbersThem) {
  const TileObjectModel& m = TileObjectModel::Default();
  EXPECT_EQ(m.FindItemDataWithType(ObjectType::Background, 3)->Sprite, "Backgrounds/Bg3");
  EXPECT_EQ(m.FindItemDataWithType(ObjectType::SubBackground, 7)->Index, 7);
  EXPECT_EQ(m.FindItemDataWithType(ObjectType::Wall2, 0)->Type, ObjectType::Wall2);
  // An index without an item and a kind without items both give null, not some other item.
  EXPECT_EQ(m.FindItemDataWithType(ObjectType::Wall2, 1), nullptr);
  EXPECT_EQ(m.FindItemDataWithType(ObjectType::Environment, 0), nullptr);
  for (ObjectType t : {ObjectType::Spike, ObjectType::RectEnemy, ObjectType::Start, ObjectType::GravityButon0,
                       ObjectType::Goal, ObjectType::Checkpoint0, ObjectType::Moving0, ObjectType::Jumper,
                       ObjectType::Key, ObjectType::Door, ObjectType::SpikeTrap, ObjectType::Light,
                       ObjectType::GravityChanger, ObjectType::Teleport, ObjectType::SubBackground}) {
    // Index 0 has to exist for these kinds, together with a template name.
    const TileItemData* item = m.FindItemDataWithType(t, 0);
    ASSERT_NE(item, nullptr) << ObjectTypeName(t);
    EXPECT_FALSE(item->Template.empty()) << ObjectTypeName(t);
  }
  // A value without a name comes out as its number, so messages about unknown kinds stay readable.
  EXPECT_EQ(ObjectTypeName(static_cast<ObjectType>(40)), "40");
}

}  // namespace
}  // namespace umb
