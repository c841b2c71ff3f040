/*
 * Drives the editor's mouse and keyboard shortcuts through scripted input and checks the resulting
 * camera, tool, selection and map. Each Finger call takes pairs of a frame number and an action,
 * and the assertions then read the state left behind. The fixture opens the editor before each
 * test, and steps within a test build on one another, such as undo after delete.
 */
#include "editor/screens/editor_option_dialog.h"
#include "editor/tools/editor_zoom_comp.h"
#include "editor_fixture.h"

namespace umb::test {
namespace {

class ShortcutsTest : public EditorFixture {
 protected:
  void SetUp() override {
    EditorFixture::SetUp();
    OpenEditor();
  }
  // Uses the camera as it is at the call, so the same pixel gives another world point once the
  // view has moved or zoomed. Comparing two calls shows what stayed under the pointer.
  static Vec3 WorldUnder(Vec2 screen) { return Camera::main()->ScreenToWorldPoint({screen.x, screen.y, 0}); }
};

TEST_F(ShortcutsTest, TheWheelZoomsAboutThePointerAndASecondaryDragPans) {
  Vec2 pointer{300, 200};
  Vec3 before = WorldUnder(pointer);
  float zoom = FindObjectOfType<EditorZoomComp>()->Zoom();
  // The move comes a frame before the wheel, because the zoom is centred on the pointer's
  // position.
  Finger({{0, "move " + At(pointer)}, {1, "wheel 2"}});
  EXPECT_LT(FindObjectOfType<EditorZoomComp>()->Zoom(), zoom) << "away from the user zooms in";
  Vec3 after = WorldUnder(pointer);
  EXPECT_NEAR(after.x, before.x, 1e-3f);
  EXPECT_NEAR(after.y, before.y, 1e-3f);

  // Both non-primary buttons must pan alike. The second pass starts from the view the first one
  // left, so its reference points are taken anew.
  for (const char* button : {"1", "2"}) {
    Vec3 cam = Camera::main()->transform()->position();
    Vec3 grabbed = WorldUnder({400, 300});
    Finger({{0, "move 400 300"}, {1, std::string("bdown ") + button}, {2, "move 460 330"}, {3, "move 520 360"},
            {4, std::string("bup ") + button}});
    EXPECT_NE(Camera::main()->transform()->position(), cam) << "button " << button;
    // The point grabbed at (400, 300) should now lie under (520, 360), where the drag ended.
    Vec3 now = WorldUnder({520, 360});
    EXPECT_NEAR(now.x, grabbed.x, 1e-3f) << "the ground stays under the pointer";
    EXPECT_NEAR(now.y, grabbed.y, 1e-3f);
  }
  // The draw tool has not been changed in this test, so a drag mistaken for a stroke would have
  // left tiles.
  EXPECT_EQ(Manager()->GetMapArea(), 0) << "nothing was drawn";
}

TEST_F(ShortcutsTest, KeysChooseToolsMoveAndDeleteTheSelectionUndoAndRedo) {
  auto key = Place(ObjectType::Key, {0, 0});
  Frames(1);
  // Number keys count from 1 and segment indices from 0, so key 3 gives index 2.
  Finger({{0, "key 3"}});
  EXPECT_EQ(Controller()->Action(), ActionType::Select);
  EXPECT_EQ(Screen_()->_toolSegment->selectedIndex(), 2) << "the segment shows the tool";
  Select()->SetTarget(key->Object);
  Finger({{0, "key RIGHT"}, {2, "key UP"}});
  EXPECT_EQ(key->Tile, (Vec2i{1, 1}));

  Finger({{0, "key DELETE"}});
  EXPECT_TRUE(Manager()->Objects().empty());
  EXPECT_EQ(Select()->Target(), nullptr);

  Finger({{0, "key LCTRL"}, {0, "key Z"}});
  ASSERT_EQ(Manager()->Objects().size(), 1u) << "Ctrl+Z brings the key back";
  // Undo has to restore the moved tile (1, 1), not the (0, 0) where the key was first placed.
  EXPECT_EQ(Manager()->Objects()[0]->Tile, (Vec2i{1, 1}));
  Finger({{0, "key LCTRL"}, {0, "key Y"}});
  EXPECT_TRUE(Manager()->Objects().empty()) << "Ctrl+Y deletes it again";
  // Brings the key back once more, so that the second redo shortcut has a deletion to repeat.
  Finger({{0, "key LCTRL"}, {0, "key Z"}});
  Finger({{0, "key LCTRL"}, {0, "key LSHIFT"}, {0, "key Z"}});
  EXPECT_TRUE(Manager()->Objects().empty()) << "and so does Ctrl+Shift+Z";

  Finger({{0, "key 1"}});
  EXPECT_EQ(Controller()->Action(), ActionType::Draw);
}

// One press does one thing: with a target set, Escape only clears it and no dialog appears. The
// settings open on the next press, when nothing is selected.
TEST_F(ShortcutsTest, EscapeEndsTheSelectionThenOpensTheSettings) {
  auto key = Place(ObjectType::Key, {0, 0});
  ChooseTool(2);
  Select()->SetTarget(key->Object);
  Finger({{0, "key ESCAPE"}});
  EXPECT_EQ(Select()->Target(), nullptr);
  EXPECT_EQ(FindObjectOfType<EditorOptionDialog>(), nullptr);
  Finger({{0, "key ESCAPE"}}, 30);
  EXPECT_NE(FindObjectOfType<EditorOptionDialog>(), nullptr);
}

}  // namespace
}  // namespace umb::test
