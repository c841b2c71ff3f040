/*
 * Plays the editor's draw, region and eyedropper tools through simulated fingers, mouse and keys,
 * and checks the tilemap, the object records and the undo history they leave. The encoded level
 * text is the main measure: a test keeps it before an edit and expects the same string after an
 * undo, or after turns that cancel out. Copied regions pass through an in-process clipboard and
 * the system one, which outlive a single test, so both are emptied before the editor opens.
 */
#include <algorithm>
#include <set>

#include "editor/core/connector.h"
#include "editor/core/editor_clipboard.h"
#include "editor/palette/tile_item_object.h"
#include "editor/tools/cell_overlay.h"
#include "editor/tools/editor_draw_comp.h"
#include "editor/tools/editor_region_comp.h"
#include "editor/tools/shape_cells.h"
#include "editor_fixture.h"
#include "level/tile_data.h"
#include "platform/input/system_clipboard.h"
#include "platform/tilemap/tilemap.h"
#include "platform/ui/button.h"

namespace umb::test {
namespace {

class PowerToolsTest : public EditorFixture {
 protected:
  void SetUp() override {
    EditorFixture::SetUp();
    SystemClipboard::ResetHeadless();
    EditorClipboard::Instance().Clear();
    OpenEditor();
  }
  static std::string Text() { return Manager()->GetEncodedMap(); }
  static EditorRegionComp* Region() { return Controller()->_regionComp; }
  static EditorDrawComp* Draw() { return Controller()->_drawComp; }
  static Tilemap* Map() { return Manager()->Loader()->_tilemap; }
  static std::size_t Steps() { return EditorHistory::Instance().StepCount(); }
  void ChooseShape(EditorDrawComp::Shape s) { Tap(Draw()->_shapeButtons[static_cast<std::size_t>(s)]->gameObject()); }
  void Button_(const std::string& name) { Tap(Find(name)); }
  /// A plain drag of the finger from one cell to another (the region tool's selection or move).
  void Drag(Vec2i from, Vec2i to) {
    // The stop halfway gives the tool a move before the end point. The finger sets off after 3
    // frames, well short of the long press of nearly 70 that starts a shape.
    Vec2 a = CellOnScreen(from), b = CellOnScreen(to);
    if (from.x == to.x && from.y == to.y) b = b + Vec2{20, 0};  // a drag inside one cell
    Finger({{0, "down " + At(a)}, {3, "move " + At(a + (b - a) * 0.5f)}, {6, "move " + At(b)}, {9, "up"}});
  }
  /// Selects a rectangle of cells with the region tool, through the finger.
  void SelectRegion(Vec2i from, Vec2i to) {
    // The tool is chosen only when it is not already active. A failed assertion ends just this
    // helper, and the calling test goes on.
    if (Controller()->Action() != ActionType::Region) ChooseTool(3);
    Region()->SetSelection(std::nullopt);  // a drag inside a selection would move it
    Drag(from, to);
    ASSERT_TRUE(Region()->Selection());
  }
  void Keys(const std::string& chord) { Finger({{0, "key " + chord}}); }
  /// The pointer (the mouse over the level) at a cell.
  void PointAt(Vec2i cell) { Finger({{0, "move " + At(CellOnScreen(cell))}}); }
  // Finds objects only: a cell that is empty or holds a wall gives null.
  static std::shared_ptr<LevelObjectData> At_(Vec2i cell) { return Manager()->ObjectAtCell(cell); }
  static void Wall(Vec2i cell, int rotation = 0, bool flipX = false) {
    const TileItemData* w = Manager()->Config().FindItemDataWithType(ObjectType::Wall0, 0);
    Manager()->DrawCells({cell}, *w, flipX, false, rotation);
  }
  // Direction counts, from start to end, and inactive connectors are passed over. Gives null when
  // no link matches.
  static Connector* LinkBetween(GameObject* a, GameObject* b) {
    for (Connector* c : Manager()->Connectors())
      if (c->gameObject()->activeSelf() && c->StartObject() == a && c->EndObject() == b) return c;
    return nullptr;
  }
};

// --- Shapes -------------------------------------------------------------------------------------------------

TEST(ShapeCellsTest, LinesRectanglesAndFloods) {
  struct LineCase {
    Vec2i a, b;
    std::vector<Vec2i> want;
  };
  // Cells are compared in order from a to b, so a line drawn backwards lists them backwards. From
  // (0, 0) to (3, 1) the height rises by a third per column: 1/3 rounds to row 0 and 2/3 to row 1.
  const LineCase lines[] = {
      {{0, 0}, {3, 0}, {{0, 0}, {1, 0}, {2, 0}, {3, 0}}},
      {{0, 0}, {0, -2}, {{0, 0}, {0, -1}, {0, -2}}},
      {{0, 0}, {3, 1}, {{0, 0}, {1, 0}, {2, 1}, {3, 1}}},
      {{2, 2}, {-1, -1}, {{2, 2}, {1, 1}, {0, 0}, {-1, -1}}},
      {{5, 5}, {5, 5}, {{5, 5}}},
  };
  for (const LineCase& c : lines) EXPECT_EQ(ShapeCells::Line(c.a, c.b), c.want) << c.a.x << "," << c.a.y;
  EXPECT_EQ(ShapeCells::Rect({3, 2}, {0, 0}, true).size(), 12u);
  // 4 x 3 cells are 12; without the 2 inner ones the border has 10. The top right corner is given
  // first, so the order of the corners must not matter.
  EXPECT_EQ(ShapeCells::Rect({3, 2}, {0, 0}, false).size(), 10u) << "the border, each cell once";
  EXPECT_EQ(ShapeCells::Rect({0, 0}, {0, 4}, false).size(), 5u) << "a one-cell-wide frame is a line";

  auto open = [](Vec2i) { return true; };
  EXPECT_EQ(ShapeCells::Flood({0, 0}, {-2, -2, 2, 2}, 100, open)->size(), 25u) << "stops at the limits";
  // Passing the cap gives no result at all, while a seed outside the limits gives a result with no
  // cells. The 5 x 5 area holds 25, so 24 is refused and 25 passes.
  EXPECT_FALSE(ShapeCells::Flood({0, 0}, {-2, -2, 2, 2}, 24, open)) << "refused past the cap";
  EXPECT_EQ(ShapeCells::Flood({0, 0}, {-2, -2, 2, 2}, 25, open)->size(), 25u) << "the cap itself is allowed";
  EXPECT_TRUE(ShapeCells::Flood({9, 9}, {-2, -2, 2, 2}, 25, open)->empty()) << "a seed outside fills nothing";
}

TEST_F(PowerToolsTest, LinesAndRectanglesFollowTheFingerWithAPreviewAndAreOneStepEach) {
  ChooseItem(2, ObjectType::Wall0);
  struct Case {
    EditorDrawComp::Shape shape;
    std::size_t cells;
  };
  // From (-3, -1) to (2, 2) is 6 x 4 cells: the line takes one cell per column, the rectangle all
  // 24, and the frame 24 less the 4 x 2 inside.
  const Case cases[] = {{EditorDrawComp::Shape::Line, 6}, {EditorDrawComp::Shape::Rect, 24},
                        {EditorDrawComp::Shape::Frame, 16}};
  for (const Case& c : cases) {
    ChooseShape(c.shape);
    std::string before = Text();
    Vec2 a = CellOnScreen({-3, -1}), b = CellOnScreen({2, 2});
    // Long press, drag to the far corner and hold there: the preview shows, nothing is drawn yet.
    Finger({{0, "down " + At(a)}, {68, "move " + At((a + b) * 0.5f)}, {71, "move " + At(b)}}, 0);
    EXPECT_EQ(Draw()->_preview->CellCount(), c.cells);
    EXPECT_EQ(Map()->tileCount(), 0);
    Finger({{0, "up"}});
    EXPECT_EQ(Map()->tileCount(), static_cast<int>(c.cells));
    EXPECT_TRUE(Draw()->_preview->IsEmpty());
    ASSERT_TRUE(Manager()->Undo());
    Frames(1);
    EXPECT_EQ(Text(), before) << "one undo takes the whole shape away";
  }
  std::set<std::pair<int, int>> drawn;
  Map()->ForEachTile([&](Vec2i c, std::uint32_t) { drawn.insert({c.x, c.y}); });
  EXPECT_TRUE(drawn.empty());
}

TEST_F(PowerToolsTest, AFillTakesEmptyOrSameItemCellsAndStopsAtTheLevelsLimits) {
  const TileItemData* wall = Manager()->Config().FindItemDataWithType(ObjectType::Wall0, 0);
  // A closed frame of 6 x 5 around an inner room of 4 x 3, and a floor running off to the right.
  Manager()->DrawCells(ShapeCells::Rect({-3, -2}, {2, 2}, false), *wall, false, false, 0);
  Manager()->DrawCells(ShapeCells::Line({3, -2}, {8, -2}), *wall, false, false, 0);
  Frames(1);
  ChooseItem(2, ObjectType::Wall1);
  ChooseShape(EditorDrawComp::Shape::Fill);

  TapAt(CellOnScreen({0, 0}));
  EXPECT_EQ(Map()->tileCount(), 18 + 6 + 12) << "the inner room only";
  EXPECT_EQ(TileData::FromWord(Map()->GetTile({-2, -1})).tileId, 1);

  // Outside: the level's limits are what is placed with 2 cells beside and 5 above and below.
  std::string before = Text();
  TapAt(CellOnScreen({5, 1}));
  // The limits come to -5..10 by -7..7, 16 x 15 = 240 cells. The tile count equals the full area
  // because the frame, the floor and the filled room lie inside it too.
  CellRect limits{-3 - 2, -2 - 5, 8 + 2, 2 + 5};
  int area = (limits.maxX - limits.minX + 1) * (limits.maxY - limits.minY + 1);
  EXPECT_EQ(Map()->tileCount(), area);
  EXPECT_TRUE(Map()->HasTile({limits.maxX, limits.maxY}));
  EXPECT_FALSE(Map()->HasTile({limits.maxX + 1, 0})) << "the fill stops at the limit";
  EXPECT_FALSE(Map()->HasTile({0, limits.minY - 1}));

  // Same-item cells: the frame of Wall0 turns into Wall2, the Wall1 around it stays.
  ASSERT_TRUE(Manager()->Undo());
  Frames(1);
  EXPECT_EQ(Text(), before);
  ChooseItem(2, ObjectType::Wall2);
  ChooseShape(EditorDrawComp::Shape::Fill);
  // The tapped cell decides what spreads: here it is Wall0, so the fill walks through joined Wall0
  // cells and leaves the other walls alone.
  TapAt(CellOnScreen({-3, 0}));
  EXPECT_EQ(TileData::FromWord(Map()->GetTile({2, 2})).tileId, 2);
  EXPECT_EQ(TileData::FromWord(Map()->GetTile({8, -2})).tileId, 2) << "joined through the floor";
  EXPECT_EQ(TileData::FromWord(Map()->GetTile({-2, -1})).tileId, 1);
}

TEST_F(PowerToolsTest, AFillOfOpenSpacePastTheCapIsRefusedWithANotice) {
  const TileItemData* wall = Manager()->Config().FindItemDataWithType(ObjectType::Wall0, 0);
  // A floor of 1001 cells stretches the limits to 1005 columns by 11 rows, 11055 cells. Less the
  // floor, 10054 are open, just past the cap of 10000.
  Manager()->DrawCells(ShapeCells::Line({0, -2}, {1000, -2}), *wall, false, false, 0);
  Frames(1);
  std::string before = Text();
  std::size_t steps = Steps();
  ChooseItem(2, ObjectType::Wall1);
  ChooseShape(EditorDrawComp::Shape::Fill);
  TapAt(CellOnScreen({2, 0}));
  EXPECT_EQ(Text(), before);
  EXPECT_EQ(Steps(), steps);
  auto* notice = FindObjectOfType<ConfirmDialog>();
  ASSERT_NE(notice, nullptr);
  EXPECT_EQ(notice->Message(), "This space is too large to fill: a fill covers at most 10000 cells.");
}

// --- Regions ------------------------------------------------------------------------------------------------

TEST_F(PowerToolsTest, CopyAndPasteAtThePointerThenUndoGiveBackTheStoredTexts) {
  Wall({0, 0});
  Wall({1, 0}, 90, true);
  Place(ObjectType::Spike, {0, 1});
  Place(ObjectType::Key, {1, 1});
  Frames(1);
  SelectRegion({0, 0}, {1, 1});
  Keys("LCTRL+C");
  std::string before = Text();
  std::size_t steps = Steps();

  PointAt({6, 2});
  Keys("LCTRL+V");
  std::string pasted = Text();
  EXPECT_EQ(Steps(), steps + 1);
  // A 2 x 2 region centred on the pointer has its lower-left cell one cell down and left of it.
  EXPECT_EQ(Map()->GetTile({5, 1}), Map()->GetTile({0, 0}));
  EXPECT_EQ(Map()->GetTile({6, 1}), Map()->GetTile({1, 0}));
  ASSERT_TRUE(At_({5, 2}) && At_({6, 2}));
  EXPECT_EQ(At_({5, 2})->Config.Type, ObjectType::Spike);
  EXPECT_EQ(At_({6, 2})->Config.Type, ObjectType::Key);
  EXPECT_EQ(*Region()->Selection(), (CellRect{5, 1, 6, 2})) << "the paste is the selection now";

  // Both records are held here, so a rebuilt one could not reuse the old address and pass for the
  // same object.
  auto kept = At_({0, 1}), made = At_({5, 2});
  ASSERT_TRUE(Manager()->Undo());
  Frames(1);
  EXPECT_EQ(Text(), before);
  EXPECT_EQ(At_({0, 1}), kept) << "undo changes only what the paste made: the level is not rebuilt";
  ASSERT_TRUE(Manager()->Redo());
  Frames(1);
  EXPECT_EQ(Text(), pasted);
  EXPECT_EQ(At_({0, 1}), kept);
  EXPECT_NE(At_({5, 2}), made) << "what the paste made is made again";

  // Cut empties the region and fills the clipboard; the buttons do what the keys do.
  ChooseTool(3);
  SelectRegion({0, 0}, {1, 1});
  Button_("RegionCut");
  EXPECT_FALSE(Map()->HasTile({0, 0}));
  EXPECT_FALSE(At_({0, 1}));
  // The tap names the cell for the paste, since the button itself lies off the level's cells.
  // Centred on (0, 0), the region starts at (-1, -1), and the spike from its upper left lands on
  // (-1, 0).
  TapAt(CellOnScreen({0, 0}));
  Button_("RegionPaste");
  EXPECT_TRUE(Map()->HasTile({-1, -1}));
  EXPECT_EQ(At_({-1, 0})->Config.Type, ObjectType::Spike);
}

TEST_F(PowerToolsTest, APastedPlatformKeepsItsPathRelativeToItselfAndItsTriggerLink) {
  auto platform = Place(ObjectType::Moving0, {0, 0});
  ASSERT_TRUE(platform);
  // The path is given as offsets from the platform, the trigger as a world position. A copy must
  // therefore keep the first as it is and shift the second.
  platform->SetMovePath({{{0, 0, 0}, 0, 0.64f}, {{1.28f, 0, 0}, 0.5f, 1.28f}, {{1.28f, 1.92f, 0}, 0, 0.64f}});
  platform->Move.TriggerPosition = platform->WorldPosition.xy() + Vec2{-1.28f, 0.64f};
  platform->SetMoveTriggerType(MoveTrigger::Manual);
  Manager()->UpdateConnector();
  Manager()->MarkChanged();
  Frames(1);
  SelectRegion({0, 0}, {0, 0});
  Button_("RegionDuplicate");

  auto copy = At_({1, 0});
  ASSERT_TRUE(copy);
  ASSERT_NE(copy, platform);
  EXPECT_EQ(copy->Move.PathElements, platform->Move.PathElements);
  EXPECT_EQ(copy->Move.moveTrigger, MoveTrigger::Manual);
  Vec2 rel = copy->Move.TriggerPosition - copy->WorldPosition.xy();
  EXPECT_NEAR(rel.x, -1.28f, 1e-4);
  EXPECT_NEAR(rel.y, 0.64f, 1e-4);
  ASSERT_TRUE(IsAlive(copy->MoveTriggerObject));
  EXPECT_NE(copy->MoveTriggerObject, platform->MoveTriggerObject);
  EXPECT_NE(LinkBetween(copy->MoveTriggerObject, copy->Object), nullptr) << "the copy's trigger drives the copy";
  EXPECT_NE(LinkBetween(platform->MoveTriggerObject, platform->Object), nullptr);
}

TEST_F(PowerToolsTest, MirrorsAndQuarterTurnsTurnWallsPathsAndTriggersAndComeBackWhole) {
  Wall({0, 0}, 0, true);
  Wall({2, 1}, 90);
  auto platform = Place(ObjectType::Moving0, {1, 0});
  platform->SetMovePath({{{0, 0, 0}, 0, 0.64f}, {{0.64f, 0, 0}, 0, 0.64f}});
  // GetWorldPositionFromTile gives the cell's corner, so half a cell, 0.32, is added to reach the
  // centre. GetWorldPos2, used further down, gives the centre itself.
  platform->Move.TriggerPosition = Manager()->Loader()->GetWorldPositionFromTile({0, 1}) + Vec2{0.32f, 0.32f};
  platform->SetMoveTriggerType(MoveTrigger::Manual);
  Place(ObjectType::Spike, {2, 0});
  Manager()->MarkChanged();
  Frames(1);
  std::string start = Text();
  const CellRect rect{0, 0, 2, 1};  // 3 x 2

  // One clockwise turn of the 3 x 2 rectangle: it stands 2 x 3 about the same centre (rounded to the cell),
  // cell (x, y) -> (y, 2 - x).
  SelectRegion({0, 0}, {2, 1});
  Button_("RegionTurnRight");
  EXPECT_EQ(*Region()->Selection(), (CellRect{0, 0, 1, 2}));
  // The platform's cell (1, 0) goes to (0, 2 - 1) = (0, 1), and its path step of 0.64 to the right
  // becomes 0.64 down.
  auto moved = At_({0, 1});
  ASSERT_TRUE(moved);
  EXPECT_EQ(moved, platform) << "the same record, turned in place";
  EXPECT_EQ(moved->Move.PathElements[1].Position.x, 0);
  EXPECT_NEAR(moved->Move.PathElements[1].Position.y, -0.64f, 1e-5) << "its path turns with it";
  Vec3 trigger = Manager()->Loader()->GetWorldPos2({1, 2});
  EXPECT_NEAR(moved->Move.TriggerPosition.x, trigger.x, 1e-4);
  EXPECT_NEAR(moved->Move.TriggerPosition.y, trigger.y, 1e-4) << "and so does its trigger area";
  ASSERT_TRUE(At_({0, 0}));
  EXPECT_EQ(At_({0, 0})->Config.Type, ObjectType::Spike);
  // The spike comes from (2, 0). A clockwise turn takes 90 from its rotation of 0, which is kept
  // as 270 and not -90.
  EXPECT_EQ(At_({0, 0})->Rotation, 270);
  EXPECT_TRUE(Map()->HasTile({0, 2})) << "the wall at (0, 0) went to the top left";
  EXPECT_EQ(Map()->GetTile({1, 0}), TileData::FromWall(0, false, false, 0).ToWord())
      << "the wall turned by 90 turned a quarter further: upright";
  ASSERT_TRUE(Manager()->Undo());
  Frames(1);
  EXPECT_EQ(Text(), start);

  struct Case {
    const char* button;
    int times;
  };
  // Four quarter turns or two mirrors must cancel out. The centre is rounded to a cell as the
  // region changes between 3 x 2 and 2 x 3, so a bias there would make it creep, which the
  // selection check shows.
  const Case cases[] = {{"RegionTurnRight", 4}, {"RegionTurnLeft", 4}, {"RegionFlipX", 2}, {"RegionFlipY", 2}};
  for (const Case& c : cases) {
    SelectRegion({rect.minX, rect.minY}, {rect.maxX, rect.maxY});
    for (int i = 0; i < c.times; ++i) Button_(c.button);
    EXPECT_EQ(*Region()->Selection(), rect) << c.button;
    EXPECT_EQ(Text(), start) << c.button << " " << c.times << " times gives the very level back";
  }
  // A single mirror changes the picture of a wall and the mirrored scale of an object.
  SelectRegion({0, 0}, {2, 1});
  Button_("RegionFlipX");
  // The wall from (0, 0) comes to (2, 0), where the mirror cancels its flip. The spike from (2, 0)
  // comes to (0, 0) with a negative x scale.
  EXPECT_EQ(Map()->GetTile({2, 0}), TileData::FromWall(0, false, false, 0).ToWord());
  EXPECT_EQ(At_({0, 0})->Scale.x, -1);
}

TEST_F(PowerToolsTest, DraggingARegionMovesItKeepingPlacementOrderAndReplacesWhatItCovers) {
  // Keys and doors pair by placement order, first with first and second with second. If a move
  // removed the key and added it again, key1 would come last and take door2.
  auto key1 = Place(ObjectType::Key, {0, 0});
  auto door1 = Place(ObjectType::Door, {4, 0});
  auto key2 = Place(ObjectType::Key, {0, 2});
  auto door2 = Place(ObjectType::Door, {4, 2});
  Wall({6, 0});
  Place(ObjectType::Spike, {7, 0});
  Frames(1);
  SelectRegion({0, 0}, {0, 0});
  std::size_t steps = Steps();
  Drag({0, 0}, {6, 0});  // the key onto the wall
  Drag({6, 0}, {7, 0});  // and onto the spike
  EXPECT_EQ(*Region()->Selection(), (CellRect{7, 0, 7, 0}));
  EXPECT_EQ(At_({7, 0}), key1) << "the same object, moved";
  EXPECT_FALSE(Map()->HasTile({6, 0})) << "the wall it passed over went, as under a single draw";
  EXPECT_EQ(Manager()->GetObjectCount(ObjectType::Spike, 0), 0);
  EXPECT_NE(LinkBetween(key1->Object, door1->Object), nullptr) << "keys still pair with doors in placement order";
  EXPECT_NE(LinkBetween(key2->Object, door2->Object), nullptr);
  EXPECT_EQ(Steps(), steps + 2) << "each drag one step";
}

TEST_F(PowerToolsTest, LimitedItemsHoldTheirLimitUnderPasteAndShapes) {
  auto start = Place(ObjectType::Start, {0, 0});
  Place(ObjectType::Spike, {1, 0});
  Frames(1);
  // The region is two cells wide and each duplicate becomes the selection, so the copies start at
  // (2, 0) and (4, 0). The spikes add up to three, while the start can exist only once and moves
  // along.
  SelectRegion({0, 0}, {1, 0});
  Button_("RegionDuplicate");
  Button_("RegionDuplicate");
  EXPECT_EQ(Manager()->GetObjectCount(ObjectType::Start, 0), 1);
  EXPECT_EQ(Manager()->GetObjectCount(ObjectType::Spike, 0), 3);
  ASSERT_TRUE(At_({4, 0}));
  EXPECT_EQ(At_({4, 0})->Config.Type, ObjectType::Start) << "the single start went to the newest copy";

  ChooseTool(0);
  ChooseItem(5, ObjectType::Goal);
  ChooseShape(EditorDrawComp::Shape::Line);
  // The line runs over six cells from x = -5 to 0, but a goal is limited to one, so only the last
  // cell keeps it.
  Stroke(CellOnScreen({-5, 2}), {CellOnScreen({-2, 2}), CellOnScreen({0, 2})});
  EXPECT_EQ(Manager()->GetObjectCount(ObjectType::Goal, 0), 1);
  ASSERT_TRUE(At_({0, 2}));
  EXPECT_EQ(At_({0, 2})->Config.Type, ObjectType::Goal);
}

TEST_F(PowerToolsTest, TheClipboardCrossesLevelsAndRunsAsTextAndRefusesTamperedText) {
  Wall({0, 0});
  Place(ObjectType::Jumper, {1, 0});
  Frames(1);
  SelectRegion({0, 0}, {1, 0});
  Button_("RegionCopy");
  std::string text = SystemClipboard::GetText();
  // The header carries the size, 2 wide and 1 high, and takes 22 characters, which is why the bad
  // texts below put other headers before substr(22).
  ASSERT_EQ(text.rfind("umbrafen-region 1 2 1 ", 0), 0u) << text;
  auto read = EditorRegion::FromText(text);
  ASSERT_TRUE(read);
  EXPECT_EQ(*read, Manager()->CopyRegion({0, 0, 1, 0}));

  std::string tampered = text;
  // Swaps one character near the end for a different one, whatever stood there, so the length and
  // the header stay right and only the content is wrong.
  tampered[tampered.size() - 6] = tampered[tampered.size() - 6] == 'A' ? 'B' : 'A';
  const std::string bad[] = {tampered, "umbrafen-region 1 0 1 " + text.substr(22), "umbrafen-region 2 2 1 " + text.substr(22),
                             "umbrafen-region 1 1 1 " + text.substr(22), "hello"};
  for (const std::string& t : bad) EXPECT_FALSE(EditorRegion::FromText(t)) << t.substr(0, 30);

  // Another level in the same run, then another run: the system clipboard's text alone.
  UserDefault::SetCurrentEditLevelId("another");
  ASSERT_TRUE(Scenes::LoadImmediate(std::string(GameConfig::SCENE_EDIT_LEVEL)));
  Frames(3);
  // With the in-process clipboard empty, the paste has to read the region back from the system
  // clipboard's text, as a new run would.
  EditorClipboard::Instance().Clear();
  ChooseTool(3);
  PointAt({3, 2});
  Button_("RegionPaste");
  EXPECT_TRUE(Map()->HasTile({2, 2}));
  ASSERT_TRUE(At_({3, 2}));
  EXPECT_EQ(At_({3, 2})->Config.Type, ObjectType::Jumper);
}

// --- Eyedropper ---------------------------------------------------------------------------------------------

TEST_F(PowerToolsTest, TheEyedropperPicksItemAndOrientationByRightClickOrAHeldPress) {
  const TileItemData* wall2 = Manager()->Config().FindItemDataWithType(ObjectType::Wall2, 0);
  Manager()->DrawCells({{0, 0}}, *wall2, true, false, 90);
  auto spike = Place(ObjectType::Spike, {2, 0});
  spike->Scale = {1, -1};
  spike->Rotation = 180;
  spike->UpdateSceneObject();
  Frames(1);
  ChooseTool(2);

  // A right click without a drag, from any tool.
  Vec2 wall = CellOnScreen({0, 0});
  Finger({{0, "move " + At(wall)}, {1, "bdown 1"}, {3, "bup 1"}});
  EXPECT_EQ(Controller()->Action(), ActionType::Draw);
  ASSERT_TRUE(Draw()->CurrentItem());
  EXPECT_EQ(*Draw()->CurrentItem()->Data(), *wall2);
  ChooseShape(EditorDrawComp::Shape::Pen);
  TapAt(CellOnScreen({4, 1}));
  EXPECT_EQ(Map()->GetTile({4, 1}), Map()->GetTile({0, 0})) << "drawn as picked, orientation and all";

  // A long press in place on a filled cell picks instead of painting.
  std::string before = Text();
  // Held for 70 frames and released without moving. With a move, the same press would begin a
  // stroke, as the last step of this test shows.
  Finger({{0, "down " + At(CellOnScreen({2, 0}))}, {70, "up"}});
  EXPECT_EQ(Text(), before) << "nothing painted";
  ASSERT_TRUE(Draw()->CurrentItem());
  EXPECT_EQ(Draw()->CurrentItem()->Data()->Type, ObjectType::Spike);
  EXPECT_EQ(Screen_()->CurrentTab(), LevelEditor::TabType::Enemy);
  // The mirror state comes from the sign of the scale: x is 1, so not flipped, and y is -1, so
  // flipped.
  EXPECT_FALSE(Draw()->CurrentItem()->IsFlippedX());
  EXPECT_TRUE(Draw()->CurrentItem()->IsFlippedY());
  EXPECT_EQ(Draw()->CurrentItem()->GetRotation(), 180);

  // Held and dragged, the same press paints a stroke from that cell as before.
  ChooseItem(2, ObjectType::Wall0);
  Stroke(CellOnScreen({2, 0}), {CellOnScreen({3, 0})});
  EXPECT_FALSE(At_({2, 0})) << "the pressed cell was painted once the finger moved";
  EXPECT_TRUE(Map()->HasTile({2, 0}));
  EXPECT_TRUE(Map()->HasTile({3, 0}));
}

}  // namespace
}  // namespace umb::test
