/*
 * Checks the two ways the editor gives work back: undo and redo within the history, and the
 * recovery copy written beside the level file. States are compared as encoded map texts, so a
 * restored level has to match in everything that is stored. Edits are followed by a frame before
 * the next one, which lets each become a step of its own. The history is reached through a single
 * shared instance and outlives a reopening of the same level, while the recovery copy lasts until
 * it is declined or the level is saved.
 */
#include "editor_fixture.h"

namespace umb::test {
namespace {

class HistoryTest : public EditorFixture {
 protected:
  void SetUp() override {
    EditorFixture::SetUp();
    OpenEditor();
  }
  static std::string Text() { return Manager()->GetEncodedMap(); }
  /// The copy is written in the background once the pause is over: it arrives within a few frames.
  void WaitForRecovery() {
    // The delay is in seconds and is turned into frames at 60 a second. Up to 300 more frames are
    // allowed for the background write; running out of them is no failure here, so the caller's
    // own assertions must notice a missing copy.
    Frames(static_cast<int>(EditorManager::kAutosaveDelay * 60));
    for (int i = 0; i < 300 && !_folder->Exists(LevelFileStore::RecoveryName(kLevelId)); ++i) Frames(1);
  }
  static bool Undo() {
    bool ok = Manager()->Undo();
    Frames(1);
    return ok;
  }
  static bool Redo() {
    bool ok = Manager()->Redo();
    Frames(1);
    return ok;
  }
};

TEST_F(HistoryTest, UndoAndRedoGiveBackTheVeryStoredTexts) {
  // The index equals the number of steps taken: 0 is the level as opened, 1 has the start, 2 adds
  // the platform and 3 the scaled platform.
  std::vector<std::string> states{Text()};
  Place(ObjectType::Start, {0, 1});
  Frames(1);
  states.push_back(Text());
  auto platform = Place(ObjectType::Moving0, {4, 2});
  Frames(1);
  states.push_back(Text());
  // The scale is written straight into the object, so the scene object has to be refreshed and the
  // change announced by hand before the history can record it.
  platform->Scale = {2, 1};
  platform->UpdateSceneObject();
  Manager()->MarkChanged();
  Frames(1);
  states.push_back(Text());

  // With i = 3 the first undo must give states[2], and with i = 1 the last gives states[0]; a
  // fourth undo then has nothing left.
  for (int i = 3; i > 0; --i) {
    ASSERT_TRUE(Undo());
    EXPECT_EQ(Text(), states[static_cast<std::size_t>(i - 1)]) << "undo to step " << i - 1;
  }
  EXPECT_FALSE(Undo());
  // The position moves 0, 1, 2, back to 1 and again to 2. Step 3 is still open to redo at the end,
  // which is what the new goal below has to discard.
  ASSERT_TRUE(Redo());
  ASSERT_TRUE(Redo());
  EXPECT_EQ(Text(), states[2]);
  ASSERT_TRUE(Undo());
  EXPECT_EQ(Text(), states[1]);
  ASSERT_TRUE(Redo());
  EXPECT_EQ(Text(), states[2]) << "undo after redo after undo";
  EXPECT_TRUE(Manager()->Dirty);

  // A new change drops what could have been redone.
  Place(ObjectType::Goal, {8, 1});
  Frames(1);
  EXPECT_FALSE(EditorHistory::Instance().CanRedo());
}

TEST_F(HistoryTest, AStrokeIsOneStep) {
  ChooseItem(2, ObjectType::Wall0);
  std::size_t before = EditorHistory::Instance().StepCount();
  Vec2 a = CellOnScreen({0, 0});
  // The stroke presses on {0, 0} and moves over three more cells, so four tiles appear but only
  // one step is added, and a single undo clears them all.
  Stroke(a, {CellOnScreen({1, 0}), CellOnScreen({2, 0}), CellOnScreen({3, 0})});
  EXPECT_EQ(Manager()->Loader()->GetTilemapCount(), 4);
  EXPECT_EQ(EditorHistory::Instance().StepCount(), before + 1);
  ASSERT_TRUE(Undo());
  EXPECT_EQ(Manager()->Loader()->GetTilemapCount(), 0);
}

TEST_F(HistoryTest, KeepsMoreThanAHundredStepsSurvivesReopeningAndStartsAgainForAnotherLevel) {
  std::vector<std::string> texts;
  for (int i = 0; i < 120; ++i) {
    Place(ObjectType::Spike, {i, 0});
    Frames(1);
    texts.push_back(Text());
  }
  EXPECT_GE(EditorHistory::Instance().StepCount(), 100u);
  EditorHistory::Instance().Flush();
  Frames(2);
  // Far back the states are texts only, near they are snapshots: both give back the very level.
  for (int back = 1; back <= 30; ++back) {
    ASSERT_TRUE(Undo());
    ASSERT_EQ(Text(), texts[texts.size() - 1 - static_cast<std::size_t>(back)]) << back << " steps back";
  }
  for (int i = 0; i < 30; ++i) ASSERT_TRUE(Redo());
  EXPECT_EQ(Text(), texts.back());
  Manager()->Save();
  std::string saved = Text();

  // Test play leaves the scene and the editor starts afresh from the saved file.
  OpenEditor();
  EXPECT_EQ(Text(), saved);
  // The history survived the reopening: one undo takes the 120 saved spikes to 119.
  ASSERT_TRUE(Undo());
  EXPECT_EQ(Manager()->GetObjectCount(ObjectType::Spike, 0), 119);

  OpenEditor("another");
  EXPECT_FALSE(EditorHistory::Instance().CanUndo());
}

TEST_F(HistoryTest, UnsavedChangesAreCopiedBesideTheFileAfterAPauseAndOfferedOnOpening) {
  Place(ObjectType::Start, {0, 0});
  Manager()->Save();
  std::string saved = SavedText();
  Place(ObjectType::Goal, {5, 0});
  // Half a second at 60 frames a second, which is shorter than the autosave delay.
  Frames(30);
  EXPECT_FALSE(_folder->Exists(LevelFileStore::RecoveryName(kLevelId))) << "not before the pause";
  WaitForRecovery();
  ASSERT_TRUE(_folder->Exists(LevelFileStore::RecoveryName(kLevelId)));
  EXPECT_EQ(SavedText(), saved) << "never over the saved file";
  // This text holds the start and the goal. The accepted case further down places the same goal in
  // the same cell again, so it can be compared with this text.
  std::string unsaved = Text();

  // Declined: the copy goes and the saved level opens.
  OpenEditor();
  Frames(30);
  ASSERT_NE(DialogManager::Instance(), nullptr);
  auto* ask = dynamic_cast<ConfirmDialog*>(DialogManager::Instance()->Top());
  ASSERT_NE(ask, nullptr);
  EXPECT_EQ(ask->Message(), "Restore the unsaved changes of your last session?");
  ask->OnButtonNoTouched();
  Frames(30);
  EXPECT_FALSE(_folder->Exists(LevelFileStore::RecoveryName(kLevelId)));
  EXPECT_FALSE(Manager()->IsExistObject(ObjectType::Goal));

  // Accepted: the unsaved level comes back, unsaved.
  Place(ObjectType::Goal, {5, 0});
  WaitForRecovery();
  OpenEditor();
  Frames(30);
  ask = dynamic_cast<ConfirmDialog*>(DialogManager::Instance()->Top());
  ASSERT_NE(ask, nullptr);
  ask->OnButtonYesTouched();
  Frames(30);
  EXPECT_EQ(Text(), unsaved);
  // The restored level differs from the saved file, so it has to count as changed until it is
  // saved.
  EXPECT_TRUE(Manager()->Dirty);
  Manager()->Save();
  EXPECT_FALSE(_folder->Exists(LevelFileStore::RecoveryName(kLevelId))) << "a save ends the copy";
}

}  // namespace
}  // namespace umb::test
