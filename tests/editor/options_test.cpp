/*
 * Checks the settings window of the editor and the questions asked when leaving or starting a test
 * play. A test opens the window through its button, calls the dialog's handlers and then reads the
 * message of the top dialog or the scene a fader is heading for. Answers have to be given before
 * the next step, because messages lie on top of the settings.
 */
#include "core/fader.h"
#include "editor/screens/editor_option_dialog.h"
#include "editor_fixture.h"
#include "platform/ui/text.h"

namespace umb::test {
namespace {

class OptionsTest : public EditorFixture {
 protected:
  void SetUp() override {
    EditorFixture::SetUp();
    OpenEditor();
  }
  EditorOptionDialog* OpenOptions() {
    Tap(Find("SettingsButton"));
    Frames(30);
    return FindObjectOfType<EditorOptionDialog>();
  }
  // Gives an empty string when the top dialog is of another kind, so a wrong dialog fails the text
  // comparison instead of crashing the test.
  static std::string TopMessage() {
    auto* d = dynamic_cast<ConfirmDialog*>(DialogManager::Instance()->Top());
    return d ? d->Message() : std::string();
  }
  // Reads the target from the fader, so a test can tell where the editor is going without waiting
  // for the scene to change. An empty string means no fader was found or it has no target.
  static std::string FadingTo() {
    Fader* f = FindObjectOfType<Fader>(true);
    return f ? f->sceneName : std::string();
  }
};

TEST_F(OptionsTest, TheCountTakesDecorationsAndTilesAndTheGridSwitchIsKept) {
  Place(ObjectType::Wall0, {0, 0});
  Place(ObjectType::Wall0, {1, 0});
  Place(ObjectType::Key, {3, 0});
  const TileItemData* deco = Manager()->Config().FindItemDataWithType(ObjectType::SubBackground, 0);
  // The position lies inside cell {0, 0}, which already has a wall. The decoration does not
  // replace it, so the count is two tiles, one key and one decoration, 4 in all.
  Manager()->Draw({0.3f, 0.3f, 0}, *deco, false, false, 0);
  EditorOptionDialog* d = OpenOptions();
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(d->_mapObjectText->text, "Map Object Count: 4/16000");
  d->OnToggleShowGridChanged(false);
  EXPECT_FALSE(Manager()->ShowGrid());
  // The fallback passed here is true, so false can only come from a stored value.
  EXPECT_FALSE(UserDefault::GetBool(UserDefault::KEY_USE_GRID_VIEW, true, false));
}

TEST_F(OptionsTest, ExitAsksOnlyWithUnsavedChangesAndADeclineKeepsEverything) {
  Place(ObjectType::Spike, {0, 0});
  EditorOptionDialog* d = OpenOptions();
  d->OnButtonExitTouched();
  Frames(30);
  EXPECT_EQ(TopMessage(), "Do you want to save your changes before exit?");
  dynamic_cast<ConfirmDialog*>(DialogManager::Instance()->Top())->OnButtonNoTouched();
  Frames(30);
  EXPECT_NE(FindObjectOfType<EditorOptionDialog>(), nullptr) << "the settings stay open";
  EXPECT_TRUE(Manager()->Dirty);
  EXPECT_EQ(Manager()->Objects().size(), 1u);
  EXPECT_EQ(FadingTo(), "");

  // The same dialog pointer is used again, which works only because declining left the settings
  // open.
  d->OnButtonExitTouched();
  Frames(30);
  dynamic_cast<ConfirmDialog*>(DialogManager::Instance()->Top())->OnButtonYesTouched();
  Frames(30);
  EXPECT_FALSE(SavedText().empty()) << "YES saves";
  EXPECT_EQ(FadingTo(), GameConfig::SCENE_EDIT_LEVEL_LIST);
}

TEST_F(OptionsTest, ASavedLevelLeavesWithoutAQuestionAndPlayWantsAStart) {
  Place(ObjectType::Goal, {0, 0});
  EditorOptionDialog* d = OpenOptions();
  d->OnButtonSaveTouched();
  Frames(30);
  EXPECT_EQ(TopMessage(), "Your level is saved!");
  EXPECT_FALSE(Manager()->Dirty);
  // The message has to be closed first, as it lies above the settings that RESUME is to close.
  dynamic_cast<ConfirmDialog*>(DialogManager::Instance()->Top())->OnButtonOKTouched();
  Frames(30);
  d->OnButtonResumeTouched();
  Frames(30);

  Tap(Find("PlayButton"));
  Frames(30);
  EXPECT_EQ(TopMessage(), "Please put a START object into your map");
  EXPECT_FALSE(SavedText().empty()) << "saved all the same";
  dynamic_cast<ConfirmDialog*>(DialogManager::Instance()->Top())->OnButtonOKTouched();
  Frames(30);

  d = OpenOptions();
  d->OnButtonExitTouched();
  // A few frames are enough here, as no question comes up and the fade starts straight away.
  Frames(5);
  EXPECT_EQ(FadingTo(), GameConfig::SCENE_EDIT_LEVEL_LIST);
}

}  // namespace
}  // namespace umb::test
