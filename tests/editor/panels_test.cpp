/*
 * Drives the editor's property panels and tool buttons on placed objects and checks what reaches
 * the record, the scene object and the saved form. A test places an object, selects it, presses a
 * button or calls a panel's handler, and reads the result back. The panels act on the current
 * selection, so selecting comes before editing. Records hold world units, 0.64 to a cell, while
 * the fields show cells.
 */
#include "editor/core/connector.h"
#include "editor/core/object_select_comp.h"
#include "editor/core/path_line.h"
#include "editor/panels/icon_button.h"
#include "editor/panels/move_dot_property.h"
#include "editor/panels/move_property.h"
#include "editor/panels/position_input_field.h"
#include "editor/panels/position_property.h"
#include "editor/panels/scale_object_property.h"
#include "editor/panels/spike_trap_property.h"
#include "editor/panels/tile_button.h"
#include "editor/panels/tool_property.h"
#include "editor_fixture.h"
#include "platform/render/line_renderer.h"
#include "platform/ui/drop_down.h"
#include "platform/ui/switch.h"
#include "platform/ui/text_field.h"
#include "level/tilemap_store_comp.h"

namespace umb::test {
namespace {

class PanelsTest : public EditorFixture {
 protected:
  void SetUp() override {
    EditorFixture::SetUp();
    OpenEditor();
    ChooseTool(2);
  }
  // Sets the target directly instead of tapping, then runs two frames before a test looks at a
  // panel. Null clears the selection.
  void SelectObject(GameObject* o) {
    Select()->SetTarget(o);
    Frames(2);
  }
  // Plays both stages of an edit, the text change and the end of editing. The scale test calls
  // SetText alone, because its value lands on the text change.
  static void Type(TextField* f, const std::string& text) {
    f->SetText(text, true);
    f->onEndEdit.Invoke(text);
    Frames(1);
  }
  // The buttons are indexed by the enum value, so their order must match FuncType.
  static TileButton* Button(TileButton::FuncType t) {
    return FindObjectOfType<ToolProperty>()->_buttons[static_cast<std::size_t>(t)];
  }
};

TEST_F(PanelsTest, ArrowsFollowTheFreeCellsAndTurnsComeRoundInFour) {
  auto key = Place(ObjectType::Key, {0, 0});
  Place(ObjectType::Wall0, {-1, 0});
  SelectObject(key->Object);
  using F = TileButton::FuncType;
  EXPECT_FALSE(Button(F::Left)->Available()) << "a wall stands to the left";
  ASSERT_TRUE(Button(F::Right)->Available());
  Button(F::Right)->OnPressed();
  Frames(1);
  EXPECT_EQ(key->Tile, (Vec2i{1, 0}));
  EXPECT_TRUE(Button(F::Left)->Available()) << "availability follows the new cell";

  Button(F::RotateLeft)->OnPressed();
  EXPECT_EQ(key->Rotation, 90);
  // Each right turn takes off 90 degrees, so four from 90 cover a full circle and must end on 90
  // again, not on -270.
  for (int i = 0; i < 4; ++i) Button(F::RotateRight)->OnPressed();
  EXPECT_EQ(key->Rotation, 90) << "four right turns come round";
}

TEST_F(PanelsTest, FlippingASelectedWallRedrawsItInItsCell) {
  Place(ObjectType::Wall0, {2, 2});
  TapAt(CellOnScreen({2, 2}));
  // A wall is a cell of the tilemap, so the selected target carries a TilemapStoreComp and the
  // test reads the wall back from the loader by position.
  auto* proxy = Select()->Target()->GetComponent<TilemapStoreComp>();
  ASSERT_NE(proxy, nullptr);
  TileData before = Manager()->Loader()->GetTileDataAt(Manager()->Loader()->GetWorldPos2({2, 2}));
  Button(TileButton::FuncType::FlipX)->OnPressed();
  TileData after = Manager()->Loader()->GetTileDataAt(Manager()->Loader()->GetWorldPos2({2, 2}));
  EXPECT_NE(after.flipX, before.flipX);
  EXPECT_EQ(after.tileId, before.tileId);
  // A quarter turn and back gives the very same cell.
  Button(TileButton::FuncType::RotateLeft)->OnPressed();
  Button(TileButton::FuncType::RotateRight)->OnPressed();
  EXPECT_EQ(Manager()->Loader()->GetTileDataAt(Manager()->Loader()->GetWorldPos2({2, 2})), after);
}

TEST_F(PanelsTest, FieldsShowCellsAndSpeedsInCellsPerSecond) {
  const TileItemData* deco = Manager()->Config().FindItemDataWithType(ObjectType::SubBackground, 0);
  // With snapping off the position is taken as given. The flag sits on a singleton and is turned
  // on again through the panel below.
  TouchManager::Instance()->SetSnapGrid(false);
  Manager()->Draw({1.6f, 1.6f, 0}, *deco, false, false, 0);
  auto rec = Manager()->SubBgObjects().back();
  SelectObject(rec->Object);
  auto* pos = FindObjectOfType<PositionProperty>();
  TextField* x = pos->_posXText->GetComponent<TextField>();
  // 1.6 / 0.64 is 2.5, the middle of cell 2, so the field shows 2. Typing 3 moves the object to
  // the middle of cell 3: 3 * 0.64 + 0.32 = 2.24.
  EXPECT_EQ(x->text(), "2");
  Type(x, "3");
  EXPECT_NEAR(rec->Object->transform()->position().x, 2.24f, 1e-5f);
  // Arrows move a decoration by a cell's width, over anything and outside the cell index.
  Place(ObjectType::Wall0, {4, 1});
  Button(TileButton::FuncType::Right)->OnPressed();
  EXPECT_NEAR(rec->Object->transform()->position().x, 2.88f, 1e-5f);
  // x 2.88 and y 1.6 are the middle of cell (4, 2), so this asks about the very cell the
  // decoration covers.
  EXPECT_TRUE(Manager()->IsEmptyAtTileCoord({4, 2}));
  pos->OnButtonSnapTouched(true);
  float y = rec->Object->transform()->position().y;
  EXPECT_NEAR(std::fmod(y - 0.32f, 0.64f), 0, 1e-4f) << "snapping on puts it on a cell centre at once";

  auto platform = Place(ObjectType::Moving0, {6, 0});
  SelectObject(platform->Object);
  auto* path = FindObjectOfType<MoveProperty>();
  TextField* speed = path->_startSpeedText->GetComponent<TextField>();
  EXPECT_EQ(speed->text(), "1") << "the default path runs a cell a second";
  Type(speed, "2");
  EXPECT_NEAR(platform->Move.PathElements[0].Speed, 1.28f, 1e-5f);
  // Deselecting and selecting again makes the panel fill its field from the record, so the 2
  // cannot be just the text typed before.
  SelectObject(nullptr);
  SelectObject(platform->Object);
  EXPECT_EQ(FindObjectOfType<MoveProperty>()->_startSpeedText->GetComponent<TextField>()->text(), "2");
}

TEST_F(PanelsTest, ATypedScaleThatIsNoNumberIsZero) {
  auto spike = Place(ObjectType::Spike, {0, 0});
  SelectObject(spike->Object);
  auto* scale = FindObjectOfType<ScaleObjectProperty>();
  ASSERT_TRUE(scale->gameObject()->activeSelf());
  // The scale goes to 2.5 first, so the later zero must come from the failed parse and not from an
  // untouched value.
  scale->_scaleXText->SetText("2.5", true);
  EXPECT_FLOAT_EQ(spike->Scale.x, 2.5f);
  scale->_scaleXText->SetText("abc", true);
  EXPECT_FLOAT_EQ(spike->Scale.x, 0);
}

TEST_F(PanelsTest, PathsGrowAndShrinkWithTheirDotsAndLoopsCloseFromThreePoints) {
  auto platform = Place(ObjectType::Moving0, {0, 0});
  SelectObject(platform->Object);
  auto* path = FindObjectOfType<MoveProperty>();
  ASSERT_EQ(platform->Move.PathElements.size(), 2u);
  EXPECT_FALSE(path->_btnMinus->Interactable());
  EXPECT_EQ(path->_moveDelayText->text(), "0");

  path->OnLoopTypeChanged(static_cast<int>(MoveCycleOption::Loop));
  PathLine* line = Manager()->GetPathLine(platform.get());
  ASSERT_NE(line, nullptr);
  EXPECT_FALSE(line->_lineRenderer->loop) << "two points never close";

  // Path elements are offsets from the platform's WorldPosition, so the two are added to get a
  // world point. The new elements stand 0.64, 1.28 and 1.92 to the right of this one, a cell
  // apart.
  Vec3 last = platform->WorldPosition + platform->Move.PathElements[1].Position;
  for (int i = 0; i < 3; ++i) path->OnButtonAddPath();
  ASSERT_EQ(platform->Move.PathElements.size(), 5u);
  for (int i = 2; i < 5; ++i)
    EXPECT_NEAR((platform->WorldPosition + platform->Move.PathElements[static_cast<std::size_t>(i)].Position).x,
                last.x + 0.64f * (i - 1), 1e-4f);
  EXPECT_TRUE(path->_btnMinus->Interactable());
  EXPECT_TRUE(line->_lineRenderer->loop);
  // Five presses for three removable elements: the last two find the path at its minimum and must
  // leave it alone.
  for (int i = 0; i < 5; ++i) path->OnButtonRemovePath();
  EXPECT_EQ(platform->Move.PathElements.size(), 2u) << "a path keeps two elements";
  EXPECT_FALSE(path->_btnMinus->Interactable());
}

TEST_F(PanelsTest, DraggingADotMovesItsElementAndThePreviewStopsOnEdits) {
  auto platform = Place(ObjectType::Moving0, {0, 0});
  SelectObject(platform->Object);
  auto* path = FindObjectOfType<MoveProperty>();
  path->OnButtonAddPath();
  Frames(1);
  path->OnButtonTestMoveStart();
  Frames(5);
  EXPECT_TRUE(Manager()->IsSimulating(platform.get()));
  EXPECT_FALSE(Manager()->_objectSelectComp->gameObject()->activeSelf()) << "the frame hides while it plays";
  EXPECT_FALSE(platform->Object->GetComponent<TouchObject>()->enabled()) << "and the platform cannot be picked";

  MoveDotObject* dot = path->ActiveDots()[2];
  float before = platform->Move.PathElements[2].Position.y;
  Vec2 from = WorldOnScreen(dot->transform()->position().xy());
  Vec2 to = WorldOnScreen(dot->transform()->position().xy() + Vec2{0, 0.64f});
  Finger({{0, "down " + At(from)}, {4, "move " + At(to)}, {8, "up"}});
  EXPECT_EQ(Select()->Target(), dot->gameObject());
  EXPECT_NEAR(platform->Move.PathElements[2].Position.y, before + 0.64f, 1e-4f);
  // The line holds world points while the element holds an offset, so the platform's height is
  // added back.
  EXPECT_NEAR(Manager()->GetPathLine(platform.get())->_lineRenderer->points[2].y,
              platform->WorldPosition.y + before + 0.64f, 1e-4f);
  auto* dotPanel = FindObjectOfType<MoveDotProperty>();
  EXPECT_EQ(dotPanel->_posYField->GetComponent<TextField>()->text(), "0") << "the platform's own row";
  EXPECT_FALSE(Manager()->IsSimulating(platform.get()));
  EXPECT_TRUE(platform->Object->GetComponent<TouchObject>()->enabled());
}

TEST_F(PanelsTest, AManualTriggerShowsItsAreaAndAConnector) {
  auto trap = Place(ObjectType::SpikeTrap, {0, 0});
  SelectObject(trap->Object);
  auto* panel = FindObjectOfType<SpikeTrapProperty>();
  ASSERT_TRUE(panel->gameObject()->activeSelf());
  // This handler takes 1 for Manual and 0 for Auto, whereas the move panel further down is passed
  // the enum's own value.
  panel->OnMoveTriggerChanged(1);
  Frames(1);
  EXPECT_EQ(trap->Move.moveTrigger, MoveTrigger::Manual);
  ASSERT_TRUE(IsAlive(trap->MoveTriggerObject));
  EXPECT_TRUE(trap->MoveTriggerObject->activeSelf());
  EXPECT_TRUE(panel->_triggerProp->activeSelf());
  panel->OnMoveTriggerChanged(0);
  Frames(1);
  EXPECT_EQ(trap->Move.moveTrigger, MoveTrigger::Auto);
  // Going back to Auto hides the trigger area but keeps its object, which is why it can be
  // dereferenced here.
  EXPECT_FALSE(trap->MoveTriggerObject->activeSelf());
  EXPECT_FALSE(panel->_triggerProp->activeSelf());

  auto platform = Place(ObjectType::Moving0, {5, 0});
  SelectObject(platform->Object);
  FindObjectOfType<MoveProperty>()->OnTriggerTypeChanged(static_cast<int>(MoveTrigger::Manual));
  Frames(1);
  bool linked = false;
  // An inactive connector does not count as a link, even with the right ends. The link runs from
  // the trigger area to the platform it drives.
  for (Connector* c : Manager()->Connectors())
    linked |= c->gameObject()->activeSelf() && c->EndObject() == platform->Object &&
              c->StartObject() == platform->MoveTriggerObject;
  EXPECT_TRUE(linked);
  OrderedJson entry = platform->GetJson();
  EXPECT_EQ(entry["move"]["trigger"], 3);
}

}  // namespace
}  // namespace umb::test
