#ifdef UMB_GAME_BINARY
#include <set>

#include "journey_support.h"
#include "level/level_document_codec.h"
#include "level/tile_data.h"

namespace umb::test {
namespace {

/// The power tools' controls at 1280 x 720.
struct PowerLayout : Layout {
  std::string Tool(int i) const { return P(85 + 95 * (i + 0.5f), 36); }
  /// The draw tool's shapes, top to bottom: PEN, LINE, RECT, FRAME, FILL.
  std::string Shape(int i) const { return P(48, 720 - 336 - 146 - 116 + 58.0f * i); }
  /// The region tool's bar: COPY, CUT, PASTE, DUPLICATE, DELETE, FLIP X, FLIP Y, TURN left, TURN right.
  std::string RegionButton(int i) const { return P(cx() + (i - 4) * 104.0f, 678); }
};

class PowerJourneyTest : public JourneyBase {
 protected:
  void SetUp() override {
    JourneyBase::SetUp();
    Init(1280);
    P.w = 1280;
    UserDefault::Close();
    ASSERT_TRUE(UserDefault::OpenIn(profile));
    UserDefault::SetCurrentEditLevelId(kLevelId);
    UserDefault::Close();
  }
  /// A long press on one cell, a drag to another and the release.
  static void HoldDrag(Script& s, const std::string& from, const std::string& to, int wait = 10) {
    s.Down(from, 70).Move(to, 4).Up(wait);
  }
  MapDocument Saved() {
    MapDocument doc;
    auto text = DataFolder(profile).Read(kLevelId);
    EXPECT_TRUE(text);
    std::string why;
    EXPECT_TRUE(text && LevelDocumentCodec::DecodeDocument(*text, LevelLimits{}, doc, &why)) << why;
    return doc;
  }
  PowerLayout P;
};

// Three rooms: the first painted by a line (its floor) and a rectangle (its ceiling) with a key and a door,
// copied twice with the region tool, the second copy turned a quarter; then a start and a goal, and a test play
// that runs through the first two rooms, each key opening its own room's door, to a win.
TEST_F(PowerJourneyTest, AThreeRoomLevelBuiltWithShapesAndRegionCopiesIsWonInTestPlay) {
  Script s;
  std::string args;
  s.Click(P.Tab(2), 10).Click(P.Item(0, 3), 10);  // walls
  s.Click(P.Shape(1), 10);                         // LINE: the first room's floor and the way to the goal
  HoldDrag(s, P.Cell(-9, -1), P.Cell(-4, -1));
  HoldDrag(s, P.Cell(3, -1), P.Cell(4, -1));
  s.Click(P.Shape(2), 10);  // RECT: the first room's ceiling, two cells thick
  s.Down(P.Cell(-9, 2), 70).Move(P.Cell(-6, 3), 4).Move(P.Cell(-4, 3), 4);
  args += Shot(s.f + 2, "power-01-rectangle-preview");
  s.Wait(4).Up(10);
  s.Click(P.Tab(5), 10);  // objects, second page: the key and the door
  s.Down(P.Item(4, 5), 2).Move(P.Item(2, 5), 2).Move(P.Item(0, 5), 2).Up(40);
  s.Click(P.Item(1, 5), 5).Click(P.Cell(-7, 0), 10);
  s.Click(P.Item(2, 5), 5).Click(P.Cell(-5, 0), 10);

  s.Click(P.Tool(3), 10);  // REGION: select the first room, copy it
  s.Down(P.Cell(-9, -1), 3).Move(P.Cell(-6, 1), 3).Move(P.Cell(-4, 3), 3).Up(10);
  args += Shot(s.f - 2, "power-02-region-selection");
  s.Click(P.RegionButton(0), 10);
  s.Click(P.Cell(0, 1), 10).Click(P.RegionButton(2), 20);  // paste centred on (0, 1): the second room
  s.Click(P.Cell(8, 1), 10).Click(P.RegionButton(2), 20);  // and on (8, 1), turned right: the third
  s.Click(P.RegionButton(8), 20);
  args += Shot(s.f - 5, "power-03-three-rooms");

  s.Click(P.Tool(0), 10).Click(P.Tab(2), 10).Click(P.Tab(5), 10);  // the start and the goal, first page
  s.Click(P.Item(0, 5), 5).Click(P.Cell(-9, 0), 10);
  s.Click(P.Item(1, 5), 5).Click(P.Cell(3, 0), 10);
  args += Shot(s.f, "power-04-level");
  s.Click(P.Right(196, 36), 20);  // SAVE
  s.Click(P.Right(70, 36), 60);   // PLAY
  s.Click(P.Canvas(0, 300), 30);  // the first touch skips the camera's start pan
  // Hold to run right; a door that opens holds the player still while it slides, and a new touch runs on.
  for (int i = 0; i < 8; ++i) {
    s.Down(P.Canvas(0, 300), 100);
    if (i == 2) args += Shot(s.f - 40, "power-05-test-play");
    s.Up(6);
  }
  s.Wait(150);
  args += Shot(s.f - 10, "power-06-won");
  std::ofstream(shots / "power-script.txt") << s.Text();
  ASSERT_EQ(Run(s.Text(), s.f + 20, "--scene EditorScene1 " + args), 0) << Output();

  ASSERT_TRUE(UserDefault::OpenIn(profile));
  EXPECT_TRUE(UserDefault::IsEditorLevelVerify(kLevelId)) << "a won test play verifies the level";
  UserDefault::Close();
  MapDocument doc = Saved();
  // Placement order: each room's key before its door, room after room; so key i opens door i.
  std::vector<int> order;
  for (const ObjectEntry& o : doc.objects) order.push_back(o.type);
  auto K = [](ObjectType t) { return static_cast<int>(t); };
  const int key = K(ObjectType::Key), door = K(ObjectType::Door);
  EXPECT_EQ(order, (std::vector<int>{key, door, key, door, key, door, K(ObjectType::Start), K(ObjectType::Goal)}));
  std::vector<Vec2i> keys, doors;
  for (const ObjectEntry& o : doc.objects) {
    if (o.type == key) keys.push_back(o.tile);
    if (o.type == door) doors.push_back(o.tile);
  }
  ASSERT_EQ(keys.size(), 3u);
  ASSERT_EQ(doors.size(), 3u);
  EXPECT_EQ(keys[1], (Vec2i{-1, 0}));
  EXPECT_EQ(doors[1], (Vec2i{1, 0}));
  // The turned room: 5 wide and 6 high from (5, -1); its floor is now its left wall.
  EXPECT_EQ(keys[2], (Vec2i{5 + 1, -1 + 5 - 2}));
  EXPECT_EQ(doors[2], (Vec2i{5 + 1, -1 + 5 - 4}));
  std::set<std::pair<int, int>> walls;
  for (const TileCell& c : doc.tilemaps.at(0).cells) walls.insert({c.x, c.y});
  for (int y = -1; y <= 4; ++y) EXPECT_TRUE(walls.count({5, y})) << "left wall of the turned room at " << y;
  for (int x = -9; x <= 4; ++x) EXPECT_TRUE(walls.count({x, -1})) << "the floor runs on at " << x;
  EXPECT_EQ(walls.size(), 3u * (6 + 12) + 2) << "three rooms of a floor and a ceiling, and the way to the goal";
}

// The fill, seen: a frame painted with the FRAME shape and filled inside with the second wall.
TEST_F(PowerJourneyTest, AFillInsideAFrame) {
  Script s;
  std::string args;
  s.Click(P.Tab(2), 10).Click(P.Item(0, 3), 10);
  s.Click(P.Shape(3), 10);
  HoldDrag(s, P.Cell(-6, -1), P.Cell(5, 4));
  s.Click(P.Item(1, 3), 10).Click(P.Shape(4), 10).Click(P.Cell(0, 1), 20);
  args += Shot(s.f, "power-07-fill");
  ASSERT_EQ(Run(s.Text(), s.f + 5, "--scene EditorScene1 " + args), 0) << Output();
}

}  // namespace
}  // namespace umb::test
#endif
