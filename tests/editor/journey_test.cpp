#ifdef UMB_GAME_BINARY
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <set>
#include <string>

#include "journey_support.h"
#include "editor/levels/my_level_model.h"
#include "level/level_document_codec.h"

namespace umb::test {
namespace {

class EditorJourneyTest : public JourneyBase, public ::testing::WithParamInterface<int> {
 protected:
  void SetUp() override {
    JourneyBase::SetUp();
    Init(GetParam());
  }
};

class KilledGameTest : public JourneyBase {
 protected:
  void SetUp() override {
    JourneyBase::SetUp();
    Init(1280);
  }
};

TEST_P(EditorJourneyTest, FromTheMenuToAWonTestPlayOfANewLevel) {
  PrepareProfile();
  Script s;
  std::string shotArgs;
  s.Click(L.Canvas(0, 582), 120);  // main menu: EDITOR
  shotArgs += Shot(s.f - 10, "01-hub");
  s.Click(L.Canvas(0, 340), 120);  // hub: MY LEVELS
  s.Click(L.Canvas(0, 650), 40);   // CREATE
  shotArgs += Shot(s.f - 5, "02-my-levels");
  s.Click(L.Canvas(270, 194), 50);  // the new row's VIEW
  shotArgs += Shot(s.f - 5, "03-level-info");
  s.Click(L.Canvas(-150, 470), 150);  // EDIT

  // A floor of ten walls in one stroke.
  s.Click(L.Tab(2), 10).Click(L.Item(0, 3), 10);
  s.Down(L.Cell(-6, -2), 70);
  for (int x = -5; x <= 3; ++x) s.Move(L.Cell(x, -2), 3);
  s.Up(10);
  // The start and the goal, then the key, the door and a platform from the second page of objects.
  s.Click(L.Tab(5), 10).Click(L.Item(0, 5), 5).Click(L.Cell(-5, -1), 10);
  s.Click(L.Item(1, 5), 5).Click(L.Cell(2, -1), 10);
  s.Down(L.Item(4, 5), 2).Move(L.Item(2, 5), 2).Move(L.Item(0, 5), 2).Up(40);
  s.Click(L.Item(1, 5), 5).Click(L.Cell(-3, 2), 10);
  s.Click(L.Item(2, 5), 5).Click(L.Cell(1, 4), 10);
  s.Click(L.Item(0, 5), 5).Click(L.Cell(-1, 3), 10);
  shotArgs += Shot(s.f, "04-editor-drawn");
  const char* tabs[] = {"background", "decoration", "wall", "checkpoint", "enemy", "object"};
  for (int i = 0; i < 6; ++i) {
    s.Click(L.Tab(i), 12);
    shotArgs += Shot(s.f - 2, std::string("tab-") + std::to_string(i) + "-" + tabs[i]);
  }
  s.Click("360 36", 10).Click(L.Cell(-1, 3), 40);  // SELECT, then the platform
  shotArgs += Shot(s.f, "05-platform-selected");
  s.Click(L.Right(126, 475), 20);  // + DOT: a third dot
  s.Click(L.Right(110, 669), 30);  // the "Starts" list
  shotArgs += Shot(s.f, "06-trigger-list");
  s.Click(L.Right(135, 624), 30);  // "By trigger": the trigger area and its connector appear
  shotArgs += Shot(s.f - 5, "07-platform-with-path");
  s.Click("526 36", 20).Click("526 36", 20);  // UNDO twice
  shotArgs += Shot(s.f - 5, "08-undone-twice");
  s.Click("622 36", 20).Click("622 36", 20);  // REDO twice
  shotArgs += Shot(s.f - 5, "09-redone-twice");
  s.Click(L.Right(196, 36), 20);  // SAVE
  s.Click(L.Right(70, 36), 60);   // PLAY
  s.Click(L.Canvas(0, 300), 30);  // the first touch skips the camera's start pan
  s.Down(L.Canvas(0, 300), 150);  // hold: run right to the goal
  shotArgs += Shot(s.f - 70, "10-test-play");
  s.Up(150);
  shotArgs += Shot(s.f - 10, "11-won");
  s.Click(L.Canvas(0, 535), 150);  // the win window's EDIT
  shotArgs += Shot(s.f - 10, "12-back-in-editor");
  s.Click("40 36", 40);  // settings
  shotArgs += Shot(s.f - 5, "13-settings");
  s.Click(L.Canvas(128, 446), 120);  // EXIT: saved, so no question
  shotArgs += Shot(s.f - 10, "14-left-the-editor");
  std::ofstream(shots / "script.txt") << s.Text();
  ASSERT_EQ(Run(s.Text(), s.f + 20, shotArgs), 0) << Output();

  // The saved level: a valid document with exactly what was placed.
  ASSERT_TRUE(UserDefault::OpenIn(profile));
  std::vector<MyLevelModel> levels = MyLevelModel::LoadList();
  ASSERT_EQ(levels.size(), 1u);
  EXPECT_TRUE(UserDefault::IsEditorLevelVerify(levels[0].DataKey)) << "a won test play verifies the level";
  UserDefault::Close();
  auto text = DataFolder(profile).Read(levels[0].DataKey);
  ASSERT_TRUE(text);
  MapDocument doc;
  std::string why;
  ASSERT_TRUE(LevelDocumentCodec::DecodeDocument(*text, LevelLimits{}, doc, &why)) << why;
  std::multiset<int> kinds;
  for (const ObjectEntry& o : doc.objects) kinds.insert(o.type);
  auto K = [](ObjectType t) { return static_cast<int>(t); };
  EXPECT_EQ(kinds, (std::multiset<int>{K(ObjectType::Start), K(ObjectType::Goal), K(ObjectType::Key),
                                        K(ObjectType::Door), K(ObjectType::Moving0)}));
  for (const ObjectEntry& o : doc.objects)
    if (o.type == K(ObjectType::Moving0)) {
      ASSERT_TRUE(o.move && o.move->path);
      EXPECT_EQ(o.move->path->size(), 3u);
      EXPECT_EQ(o.move->trigger, static_cast<int>(MoveTrigger::Manual));
      EXPECT_TRUE(o.move->triggerInfo.has_value());
    }
  ASSERT_EQ(doc.tilemaps.size(), 1u);
  EXPECT_EQ(doc.tilemaps[0].cells.size(), 10u) << "the floor";
  EXPECT_TRUE(doc.subBackgrounds.empty());
  EXPECT_FALSE(doc.light.has_value());

  for (const auto& entry : fs::directory_iterator(shots))
    if (entry.path().extension() == ".png") {
      EXPECT_GT(fs::file_size(entry.path()), 5000u) << entry.path();
    }
}

// A game killed in the middle of editing: the second start offers the changes it had copied aside.
TEST_F(KilledGameTest, TheNextStartGivesBackItsUnsavedChanges) {
  UserDefault::Close();
  ASSERT_TRUE(UserDefault::OpenIn(profile));
  UserDefault::SetCurrentEditLevelId(kLevelId);
  UserDefault::Close();
  Script s;
  s.Click(L.Tab(2), 10).Click(L.Item(0, 3), 10);
  s.Down(L.Cell(-2, 0), 70);
  for (int x = -1; x <= 2; ++x) s.Move(L.Cell(x, 0), 3);
  s.Up(10);
  fs::path input = _dir.path() / "kill.input";
  std::ofstream(input) << s.Text();
  fs::path recovery = profile / LevelFileStore::RecoveryName(kLevelId);

  pid_t pid = ::fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    std::string frames = "1000000";
    ::execl(UMB_GAME_BINARY, UMB_GAME_BINARY, "--headless", "--data-dir", profile.c_str(), "--scene", "EditorScene1",
            "--input", input.c_str(), "--frames", frames.c_str(), static_cast<char*>(nullptr));
    ::_exit(127);
  }
  for (int i = 0; i < 600 && !fs::exists(recovery); ++i) ::usleep(100 * 1000);
  ::kill(pid, SIGKILL);
  int status = 0;
  ::waitpid(pid, &status, 0);
  ASSERT_TRUE(WIFSIGNALED(status)) << "the game ended by itself";
  ASSERT_TRUE(fs::exists(recovery)) << "no recovery copy within a minute";
  EXPECT_FALSE(fs::exists(profile / kLevelId)) << "the level was never saved";

  // The next start asks; YES brings the level back, SAVE keeps it.
  Script again;
  again.Wait(60).Click(L.Canvas(140, 470), 60).Click(L.Right(196, 36), 20);
  ASSERT_EQ(Run(again.Text(), again.f + 10, "--scene EditorScene1 " + Shot(45, "recovery-question")), 0) << Output();
  EXPECT_NE(Output().find("unsaved changes restored"), std::string::npos) << Output();
  auto text = DataFolder(profile).Read(kLevelId);
  ASSERT_TRUE(text);
  MapDocument doc;
  ASSERT_TRUE(LevelDocumentCodec::DecodeDocument(*text, LevelLimits{}, doc));
  ASSERT_EQ(doc.tilemaps.size(), 1u);
  EXPECT_EQ(doc.tilemaps[0].cells.size(), 5u);
  EXPECT_FALSE(fs::exists(recovery));
}

INSTANTIATE_TEST_SUITE_P(Sizes, EditorJourneyTest, ::testing::Values(1280, 960),
                         [](const auto& info) { return info.param == 1280 ? "Wide" : "FourThree"; });

}  // namespace
}  // namespace umb::test
#endif
