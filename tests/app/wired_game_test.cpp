// The whole game's content built by the app's installers over a set of fakes of just the services a test
// watches: what a scene change, the main menu and a won level need arrives at the set's pieces.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/content.h"
#include "app/service_set.h"
#include "core/game_config.h"
#include "core/scene_manager.h"
#include "core/score_helper.h"
#include "persistence/user_default.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/scenes.h"
#include "platform/engine/time.h"
#include "platform/input/input.h"
#include "platform/input/input_system.h"
#include "platform/physics/physics_system.h"
#include "platform/tween/tween_manager.h"
#include "platform/tween/tween_system.h"
#include "platform/ui/event_system.h"
#include "platform_files/temp_dir.h"
#include "play/checkpoint_manager.h"
#include "play/play_events.h"
#include "support/fake_services.h"
#include "support/ui_touch.h"
#include "ui/audio/audio_manager.h"

namespace umb {
namespace {

class WiredGame : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(UserDefault::OpenIn(_dir.path()));
    Engine& e = Engine::Instance();
    e.ResetWorld();
    e.AddSystem(std::make_unique<InputSystem>(false));
    e.AddSystem(std::make_unique<PhysicsSystem>());
    e.AddSystem(std::make_unique<TweenSystem>());
    e.AddSystem(std::make_unique<EventSystem>());
    Input::Reset();
  }
  void TearDown() override {
    Engine::Instance().ResetWorld();
    TweenManager::Instance().KillAll();
    PlayEvents::ClearAll();
    CheckpointManager::GetInstance().Reset();
    UninstallGameContent();
    Engine::Instance().RemoveAllSystems();
    UserDefault::Close();
  }
  /// Builds the game over `set` and opens the main menu.
  void BuildAndOpenMenu(ServiceSet& set) {
    RegisterGameContent(set);
    ASSERT_TRUE(Scenes::LoadImmediate(std::string(GameConfig::SCENE_MAIN_MENU)));
    if (!AudioManager::Instance()) AudioManager::CreateDefault();
    Frames(2);
  }
  static void Frames(int n) {
    for (int i = 0; i < n; ++i) Engine::Instance().Step(1.0f / 60);
  }

 private:
  test::TempDir _dir;
};

// With a shop in the set (true) and without one (false).
class WiredMenu : public WiredGame, public ::testing::WithParamInterface<bool> {};

TEST_P(WiredMenu, TheShopButtonIsPlacedOnlyForPurchasesThatCanSellAndOpensTheirShop) {
  ServiceSet set;
  std::vector<std::string> opened;
  if (GetParam()) {
    auto fake = std::make_unique<test::FakePurchases>();
    fake->buyItem = [](const std::string&, int, const std::string&, const std::string&,
                       std::function<void(BuyItemResult)>) {};
    fake->orbShop = [&](const std::string& scene) { opened.push_back(scene); };
    fake->skipPrice = fake->checkpointPrice = [] { return 1; };
    set.purchases = std::move(fake);
  }
  BuildAndOpenMenu(set);
  GameObject* shop = GameObject::Find("ShopButton");
  ASSERT_EQ(shop != nullptr, GetParam());
  if (!shop) return;
  test::TapElement(shop);
  Frames(1);
  EXPECT_EQ(opened, std::vector<std::string>{"menu_scene"});
}

INSTANTIATE_TEST_SUITE_P(ShopOrNone, WiredMenu, ::testing::Bool());

TEST_F(WiredGame, ASceneChangeAndAWonLevelReachTheSetsFakes) {
  ServiceSet set;
  auto flow = std::make_unique<test::FakeFlowServices>();
  auto play = std::make_unique<test::FakePlayServices>();
  std::vector<std::string> scenes, reports;
  int hidden = 0;
  flow->analyticsScene = [&](const std::string& scene) { scenes.push_back(scene); };
  flow->hideAllDialogs = [&] { ++hidden; };
  play->gameServices = [&](const std::string& report) { reports.push_back(report); };
  auto runs = std::make_unique<test::FakePlayRuns>();
  std::vector<std::pair<RecordedRun, int>> won;
  runs->won = [&](const RecordedRun& run, LevelPlayType type, int levelIndex, const std::string&) {
    if (type == LevelPlayType::Normal) won.emplace_back(run, levelIndex);
  };
  set.flow = std::move(flow);
  set.play = std::move(play);
  set.runs = std::move(runs);
  BuildAndOpenMenu(set);

  // Level select's way into a level: the fade hides the dialogs and the flow reports the scene.
  UserDefault::setCurrentLevel(0);
  SceneManager::Instance().loadCurrentLevel();
  EXPECT_EQ(scenes, std::vector<std::string>{"scene_normal_level"});
  EXPECT_EQ(hidden, 1);

  // The first level played to its goal with its recorded finger: the tracker reports through the set.
  Engine::Instance().ResetWorld();
  Engine::Instance().GetSystem<InputSystem>()->LoadScript(std::string(std::getenv("UMB_SOURCE_DIR")) +
                                                          "/assets/levels/Level001.input");
  ASSERT_TRUE(Scenes::LoadImmediate(std::string(GameConfig::SCENE_LEVEL)));
  for (int frame = 0; frame < 600 && UserDefault::getCurrentLevel() == 0; ++frame) Frames(1);
  ASSERT_EQ(UserDefault::getCurrentLevel(), 1) << "the recording wins the level";
  const std::string score = "score " + std::to_string(static_cast<long long>(ScoreHelper::calcGameScore()));
  EXPECT_EQ(reports, (std::vector<std::string>{"review", score, "achievement level", "level 1"}));
  // The run recorder's won run, once, for the level's board.
  ASSERT_EQ(won.size(), 1u);
  EXPECT_EQ(won[0].second, 0);
  EXPECT_TRUE(won[0].first.Won());
  EXPECT_TRUE(won[0].first.replayable);
}

}  // namespace
}  // namespace umb
