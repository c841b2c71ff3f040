#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include "core/engine_fixture.h"
#include "core/fader.h"
#include "core/game_config.h"
#include "core/global_data_manager.h"
#include "core/scene_manager.h"
#include "persistence/data_helper.h"
#include "platform/engine/game_object.h"
#include "platform/engine/scenes.h"
#include "platform/engine/world.h"

namespace umb {
namespace {

class SceneFlowTest : public test::EngineFixture {
 protected:
  Fader* CurrentFader() { return FindObjectOfType<Fader>(); }
  bool SceneIs(const char* name) { return Scenes::ActiveName() == name; }
};

TEST_F(SceneFlowTest, FadeCoversLoadsKeepsItselfAndUncovers) {
  Time::setTimeScale(0);  // a paused game: the fade still runs and the pause does not survive
  Ref<Fader> fader = SceneManager::Instance().loadScene("Level_zSelect", 4.0f, true);
  ASSERT_TRUE(fader);
  EXPECT_EQ(fader->gameObject()->name(), "Fader");
  EXPECT_EQ(Time::timeScale(), 1.0f);
  float last = -1;
  ASSERT_TRUE(RunUntil([&] {
    EXPECT_GE(fader->alpha, last);  // only darker until the load
    last = fader->alpha;
    return fader->isLoadStarted();
  }));
  EXPECT_GE(fader->alpha, 1.0f);
  EXPECT_TRUE(SceneIs("Level_zSelect"));  // loaded at the end of the frame that covered the screen
  ASSERT_TRUE(IsAlive(fader));  // kept across the scene change
  EXPECT_TRUE(fader->isFadingIn());
  ASSERT_TRUE(RunUntil([&] { return !IsAlive(fader); }));
  EXPECT_FALSE(CurrentFader());
  EXPECT_EQ(CountLines("FlowServices: HideAllDialogs is not connected"), 1);
}

TEST_F(SceneFlowTest, EachInterfacePassAdvancesTheFade) {
  Fader* once = SceneManager::Instance().loadScene("_01_StatsScene");
  Frame();
  float afterOnePass = once->alpha;
  Engine::Instance().ResetWorld();
  Scenes::LoadImmediate("_00_MenuScene");
  Fader* twice = SceneManager::Instance().loadScene("_01_StatsScene");
  Frame();
  World::Instance().RunGui();
  EXPECT_GT(twice->alpha, afterOnePass);
}

TEST_F(SceneFlowTest, HeldFadeWaitsForDoFadeOutLoading) {
  Scenes::Register("Held", [] {});  // a scene that never says it is ready
  Ref<Fader> fader = SceneManager::Instance().loadScene("Held", 2.0f, false);
  fader->DoFadeOutLoading();  // too early: must not uncover before the load
  ASSERT_TRUE(RunUntil([&] { return SceneIs("Held"); }));
  Frames(120);
  // Asked for before the load, the fade back starts once the scene is there.
  ASSERT_TRUE(RunUntil([&] { return !IsAlive(fader); }));

  Scenes::LoadImmediate("_00_MenuScene");
  fader = SceneManager::Instance().loadScene("Held", 2.0f, false);
  ASSERT_TRUE(RunUntil([&] { return SceneIs("Held"); }));
  Frames(300);
  ASSERT_TRUE(IsAlive(fader));
  EXPECT_FALSE(fader->isFadingIn());
  EXPECT_GE(fader->alpha, 1.0f);
  fader->DoFadeOutLoading();
  EXPECT_TRUE(RunUntil([&] { return !IsAlive(fader); }));
}

TEST_F(SceneFlowTest, UnknownScenesAreRefusedWithoutCoveringTheScreen) {
  EXPECT_FALSE(SceneManager::Instance().loadScene("NoSuchScene"));
  EXPECT_FALSE(CurrentFader());
  EXPECT_FALSE(SceneManager::Instance().LoadSceneNoFade("NoSuchScene"));
  EXPECT_EQ(CountLines("SceneManager: no scene named \"NoSuchScene\""), 2);
}

TEST_F(SceneFlowTest, PlayRequests) {
  int hidden = 0;
  std::vector<std::string> analytics;
  flow.hideAllDialogs = [&] { ++hidden; };
  flow.analyticsScene = [&](const std::string& s) { analytics.push_back(s); };
  auto& data = GlobalDataManager::Instance();

  // A built-in level: through the fade, held until the play scene is ready (the placeholder says so).
  UserDefault::setCurrentLevel(7);
  data.CurrentMapData = "stale";
  SceneManager::Instance().loadCurrentLevel();
  EXPECT_EQ(data.PlayType, LevelPlayType::Normal);
  EXPECT_TRUE(data.CurrentMapData.empty());
  Ref<Fader> fader = CurrentFader();
  ASSERT_TRUE(fader);
  EXPECT_FALSE(fader->autoStart);
  ASSERT_TRUE(RunUntil([&] { return SceneIs("Level_Scene"); }));
  EXPECT_TRUE(RunUntil([&] { return !IsAlive(fader); }));

  // Test play of the edited level: read from its file, no fade.
  EXPECT_FALSE(data.DoPlayEditingLevel());  // no level storage connected: nothing happens
  EXPECT_EQ(UserDefault::getCurrentLevel(), 7);
  std::vector<std::string> reads;
  flow.readLevelFile = [&](const std::string& name) {
    reads.push_back(name);
    return name == "edit-1" ? std::string("{\"doc\":1}") : std::string();
  };
  UserDefault::SetCurrentEditLevelId("edit-1");
  Scenes::LoadImmediate("EditorScene1");
  ASSERT_TRUE(data.DoPlayEditingLevel());
  EXPECT_TRUE(data.IsEditorMode());
  EXPECT_EQ(data.CurrentMapData, "{\"doc\":1}");
  EXPECT_EQ(UserDefault::getCurrentLevel(), -100);
  EXPECT_FALSE(CurrentFader());
  Frame();
  EXPECT_TRUE(SceneIs("Level_Scene"));

  // Restart of an online level whose file has gone: the notice, then the online list.
  data.DoPlayOnlineLevel("online-9", "{}", 2.5f);
  EXPECT_TRUE(data.IsOnlineLevel());
  EXPECT_EQ(data.CurrentLevelDiff, 2.5f);
  std::function<void()> closeNotice;
  std::string notice;
  flow.showNotice = [&](const std::string& m, std::function<void()> onHidden) {
    notice = m;
    closeNotice = std::move(onHidden);
  };
  ASSERT_TRUE(RunUntil([&] { return !CurrentFader(); }));
  data.ResetCurrentLevel();
  EXPECT_EQ(notice, "Level error! Please try again later!");
  EXPECT_FALSE(CurrentFader());  // waits for the player
  closeNotice();
  ASSERT_TRUE(RunUntil([&] { return SceneIs("OnlineLevelScene"); }));
  EXPECT_EQ(reads, (std::vector<std::string>{"edit-1", "online-9"}));
  EXPECT_EQ(analytics,
            (std::vector<std::string>{"scene_normal_level", "scene_play_test", "scene_online_level"}));
  EXPECT_EQ(hidden, 4);
}

// Plays the whole campaign without levels: a hundred wins from level 0 request the ending, and the progress
// is still there when a new process opens the store.
TEST_F(SceneFlowTest, HundredWinsReachTheEndingAndSurviveARestart) {
  UserDefault::Close();
  pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    if (!UserDefault::OpenIn(_dir.path())) _exit(2);
    DataHelper::Instance().convertOldData();
    UserDefault::setCurrentLevel(0);
    for (int i = 0; i < 100; ++i) SceneManager::Instance().unlockNextLevel();
    bool reachedEnd = UserDefault::getCurrentLevel() == 100;
    UserDefault::Close();  // the game's normal exit
    _exit(reachedEnd ? 0 : 3);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  ASSERT_TRUE(WIFEXITED(status));
  ASSERT_EQ(WEXITSTATUS(status), 0);

  ASSERT_TRUE(UserDefault::OpenIn(_dir.path()));
  EXPECT_EQ(UserDefault::getCurrentLevel(), 100);
  for (int l = 0; l < 100; ++l) ASSERT_TRUE(UserDefault::isLevelUnlocked(l)) << l;
  for (int a = 0; a < 6; ++a) EXPECT_TRUE(UserDefault::isAreaUnlocked(a)) << a;
  SceneManager::Instance().loadCurrentLevel();
  ASSERT_TRUE(CurrentFader());
  EXPECT_EQ(CurrentFader()->sceneName, "Level_ThankYou");
  EXPECT_TRUE(CurrentFader()->autoStart);
  EXPECT_TRUE(RunUntil([&] { return SceneIs("Level_ThankYou") && !CurrentFader(); }));
}

}  // namespace
}  // namespace umb
