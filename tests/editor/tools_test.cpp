/*
 * Exercises the editing tools on an open level: painting strokes, choosing a background, selecting
 * and deleting, the scale box and the zoom. Some steps go through taps and strokes at screen
 * positions computed from cells, others call the panel or component directly. Results are read
 * back from the manager, the selection or the camera. Each test starts with a freshly opened
 * editor.
 */
#include "editor/core/scale_edit_comp.h"
#include "editor/panels/move_property.h"
#include "editor/tools/editor_zoom_comp.h"
#include "editor_fixture.h"

namespace umb::test {
namespace {

class ToolsTest : public EditorFixture {
 protected:
  void SetUp() override {
    EditorFixture::SetUp();
    OpenEditor();
  }
  // Lists the spikes in the manager's order as plain pointers to data the manager holds. The
  // stroke test compares these addresses to tell a kept spike from a redrawn one.
  std::vector<const LevelObjectData*> Spikes() const {
    std::vector<const LevelObjectData*> out;
    for (const auto& o : Manager()->Objects())
      if (o->Config.Type == ObjectType::Spike) out.push_back(o.get());
    return out;
  }
};

TEST_F(ToolsTest, AStrokePaintsEachCrossedCellOnceAndANewTouchPaintsAgain) {
  ChooseItem(4, ObjectType::Spike);
  Vec2 c0 = CellOnScreen({0, 0}), c1 = CellOnScreen({1, 0});
  // Many moves inside each cell: a second draw of a cell would replace its spike with a new one.
  Stroke(c0, {c0 + Vec2{8, 0}, c0 + Vec2{16, 4}, c1, c1 + Vec2{8, 0}, c1 + Vec2{12, -6}});
  auto first = Spikes();
  ASSERT_EQ(first.size(), 2u);
  Stroke(c0, {c0 + Vec2{10, 0}});
  auto second = Spikes();
  ASSERT_EQ(second.size(), 2u);
  // Redrawing removes the old spike and appends the new one, so the order shifts: [A, B] becomes
  // [B, A2], where A and A2 are the spikes of cell (0, 0) and B that of cell (1, 0).
  EXPECT_EQ(second[0], first[1]) << "the untouched cell kept its spike";
  EXPECT_NE(second[1], first[0]) << "touching the cell again drew it again";
}

TEST_F(ToolsTest, ChoosingABackgroundAppliesItAndDrawsNothing) {
  const TileItemData* bg2 = Manager()->Config().FindItemDataWithType(ObjectType::Background, 2);
  ChooseItem(0, ObjectType::Background);  // the first background
  Screen_()->_pageView->OnTouchItem(Screen_()->_pageView->ActiveItems()[2]);
  Frames(1);
  EXPECT_EQ(Manager()->BackgroundData(), *bg2);
  EXPECT_EQ(Manager()->GetMapJson()["bg"], 2);
  // With a background chosen, a tap on the map must not place a tile, so the map area stays 0.
  TapAt(CellOnScreen({1, 1}));
  EXPECT_EQ(Manager()->GetMapArea(), 0);
}

TEST_F(ToolsTest, TheSelectToolPicksTilesAndObjectsAndOffersDeleteOnlyWhereItMayDelete) {
  Place(ObjectType::Wall0, {0, 0});
  auto platform = Place(ObjectType::Moving0, {4, 0});
  ChooseTool(2);
  Vec2 grid = Manager()->Loader()->GridOrigin();
  TapAt(CellOnScreen({0, 0}));
  EXPECT_EQ(Select()->Title(), "Wall");
  EXPECT_EQ(Manager()->Loader()->GridOrigin(), grid) << "picking a wall leaves the grid where it is";
  EXPECT_FALSE(Select()->DeleteShown()) << "tiles go with the erase tool";

  TapAt(CellOnScreen({4, 0}));
  EXPECT_EQ(Select()->Title(), "Moving Platform");
  EXPECT_TRUE(Select()->DeleteShown());
  Frames(2);
  auto* path = FindObjectOfType<MoveProperty>();
  ASSERT_NE(path, nullptr);
  // A new platform's path already has two dots. The button adds the third, which the cases below
  // need for index 2.
  ASSERT_EQ(path->ActiveDots().size(), 2u);
  path->OnButtonAddPath();
  Frames(1);
  struct DotCase {
    std::size_t index;
    bool pickable, deletable;
  };
  // Dot 0 cannot be picked at all, dot 1 can be picked but not deleted, and only the added dot 2
  // offers delete.
  for (DotCase c : {DotCase{0, false, false}, DotCase{1, true, false}, DotCase{2, true, true}}) {
    // The dot is looked up again on each pass, because selecting the platform shows its panel
    // anew.
    MoveDotObject* dot = path->ActiveDots()[c.index];
    TapAt(WorldOnScreen(dot->transform()->position().xy()));
    bool picked = Select()->Target() == dot->gameObject();
    EXPECT_EQ(picked, c.pickable) << "dot " << c.index;
    if (picked) {
      EXPECT_EQ(Select()->DeleteShown(), c.deletable) << "dot " << c.index;
      EXPECT_EQ(Select()->Title(), "Path Element");
    }
    TapAt(CellOnScreen({4, 0}));  // back to the platform, whose panel shows the dots again
    Frames(2);
  }

  TapAt(CellOnScreen({-6, -6}));
  EXPECT_EQ(Select()->Target(), nullptr) << "a tap on empty ground ends the selection";
  // Delete was only offered, never pressed, so the two original elements and the added one remain.
  EXPECT_EQ(platform->Move.PathElements.size(), 3u);
}

TEST_F(ToolsTest, ScaleBoxGrowsAboutItsCentreAndSnapsOnRelease) {
  auto spike = Place(ObjectType::Spike, {0, 0});
  ScaleEditComp* box = Manager()->_objectScaleComp;
  Vec2 reported{0, 0};
  Manager()->SetScaleCompTarget(spike->Object, [&](float x, float y) { reported = {x, y}; });
  Vec2 start = box->CurrentSize();
  ScaleHandlerObject* right = box->_handlers[2];
  // The box grows about its centre, so moving one handle out by 0.5 moves the opposite side too
  // and widens it by 1.0. The callback receives the new size divided by the starting size.
  right->transform()->setPosition(right->transform()->position() + Vec3{0.5f, 0, 0});
  box->OnHanlderPositionChanged(right->gameObject(), {});
  EXPECT_NEAR(box->CurrentSize().x, start.x + 1.0f, 1e-4f);
  EXPECT_NEAR(reported.x, (start.x + 1.0f) / start.x, 1e-4f) << "unsnapped while dragging";
  box->OnHandlerPositionFinish(right->gameObject(), {});
  // The expected value comes from SnapScale itself, so this proves only that release applies it.
  // The table below pins down the rounding.
  EXPECT_FLOAT_EQ(reported.x, ScaleEditComp::SnapScale((start.x + 1.0f) / start.x));

  struct Snap {
    float in, out;
  };
  // Values round to the nearest tenth, but those within 0.1 of 2 are pulled to 2: 1.9 becomes 2,
  // while 1.84 is too far off and becomes 1.8. 0.04 is raised to 0.1 instead of vanishing, and a
  // negative scale keeps its sign.
  for (Snap s : {Snap{1.84f, 1.8f}, Snap{2.26f, 2.3f}, Snap{1.96f, 2}, Snap{1.9f, 2}, Snap{2.1f, 2}, Snap{0.04f, 0.1f},
                 Snap{-1.84f, -1.8f}})
    EXPECT_NEAR(ScaleEditComp::SnapScale(s.in), s.out, 1e-5f) << s.in;

  ScaleHandlerObject* left = box->_handlers[0];
  // Pushing the left handle 50 units to the right takes it far past the other side. The width must
  // stop at its minimum and not turn negative.
  left->transform()->setPosition(left->transform()->position() + Vec3{50, 0, 0});
  box->OnHanlderPositionChanged(left->gameObject(), {});
  EXPECT_FLOAT_EQ(box->CurrentSize().x, 0.05f) << "a width never goes below 0.05";
}

TEST_F(ToolsTest, ZoomStaysInItsBoundsAndIsKeptPerLevel) {
  auto* zoom = FindObjectOfType<EditorZoomComp>();
  EXPECT_FLOAT_EQ(zoom->Zoom(), 4) << "a level opened for the first time";
  // Zooming out raises the value, so 200 steps from 4 run well into the upper bound of 5.
  for (int i = 0; i < 200; ++i) zoom->DoZoomOut();
  EXPECT_FLOAT_EQ(zoom->Zoom(), 5);
  zoom->ZoomAbout({200, 200}, 0.01f);
  EXPECT_FLOAT_EQ(zoom->Zoom(), 1);
  // The camera is placed after the last zoom, since zooming about a point can shift it. Reopening
  // must then bring back x = 3 and zoom 1, not the first-time value of 4.
  Camera::main()->transform()->setPosition({3, 2, -10});
  Frames(1);
  OpenEditor();
  EXPECT_FLOAT_EQ(FindObjectOfType<EditorZoomComp>()->Zoom(), 1);
  EXPECT_FLOAT_EQ(Camera::main()->transform()->position().x, 3);
}

}  // namespace
}  // namespace umb::test
