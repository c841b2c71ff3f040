#include <algorithm>

#include "economy/ad_manager.h"
#include "economy/data_manager.h"
#include "economy/shop_manager.h"
#include "platform/ads/ads_system.h"
#include "platform/ads/rewarded_video_network.h"
#include "platform/ads/unit_video_client.h"
#include "platform/ui/button.h"
#include "platform/ui/event_system.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "play_ui/play_ui_fixture.h"
#include "play/ui/game_ui_controller.h"
#include "play/ui/play_purchases.h"
#include "ui/dialogs/confirm_dialog.h"
#include "ui/dialogs/dialog_manager.h"
#include "ui/dialogs/dialog_templates.h"
#include "shop/buy_item_dialog_controller.h"
#include "shop/free_orb_button.h"
#include "shop/shop_dialog.h"
#include "shop/shop_purchases.h"

namespace umb::test {
namespace {

/// Floor to x = 8, a pit with spikes on its bottom, walls at both ends; no checkpoint object in it.
LevelSpec PitWithoutCheckpoints() {
  LevelSpec s;
  s.start = {0, 0.4f, 0};
  s.walls = {{{3.5f, -0.32f}, {9, 0.64f}}, {{9, -1.82f}, {2, 0.64f}}, {{13, -0.96f}, {6, 0.64f}},
             {{-1.32f, 1}, {0.64f, 4}},    {{16.32f, 1}, {0.64f, 4}}};
  s.spikes = {{{9, -1.3f}, {2, 0.4f}}};
  s.bounds = {{7.5f, 0.5f, 0}, {9, 4, 0}};
  return s;
}

/// The play scene with its real interface and the economy as the game installs it: no server (built-in remote
/// configuration), our rewarded-video network with its full-screen video, the shop and buy-item dialogs.
class OrbCheckpointRun : public PlayUiFixture {
 protected:
  void SetUp() override {
    // Only the play systems and the ones added here (other fixtures leave a scripted input of their own).
    Engine::Instance().RemoveAllSystems();
    PlayUiFixture::SetUp();
    Engine& e = Engine::Instance();
    ShopManager::ResetForTests();
    AdManager::ResetForTests();
    UnitVideoClient::Reset();
    RewardedVideoNetwork::Instance().Reset();
    RewardedVideoNetwork::Instance().Configure({0.2f, 1.0f});
    e.AddSystem(std::make_unique<AdsSystem>(nullptr));
    InstallShop();
    InstallLevelInterface(_shop);
  }
  void TearDown() override {
    PlayUiFixture::TearDown();
    ShopManager::ResetForTests();
    AdManager::ResetForTests();
    // The video system belongs to this test; later fixtures add the systems they need again.
    Engine::Instance().RemoveAllSystems();
  }
  template <typename T> static T* Top() {
    DialogManager* m = DialogManager::Instance();
    return m ? dynamic_cast<T*>(m->Top()) : nullptr;
  }
  /// A real touch on a dialog's element once it has finished appearing; then its close and answer.
  void TapSettled(GameObject* element) {
    ASSERT_TRUE(NotDestroyed(element));
    Frames(40);
    Tap(element);
    Frames(40);
  }
  /// Economy events only, as "name:result" or "name:button".
  std::vector<std::string> EconomyEvents() const {
    std::vector<std::string> out;
    for (auto& [n, p] : sink->events) {
      if (n == "item" || n == "watch") out.push_back(n + ":" + p.value("result", std::string()));
      if (n == "checkpoint" || n == "button") out.push_back(n + ":" + p.value("button", std::string()));
      if (n == "shop_show") out.push_back(n);
    }
    return out;
  }

 private:
  ShopPurchases _shop;
};

TEST_F(OrbCheckpointRun, ZeroOrbsShopVideoCheckpointBoughtDeathRespawnsThere) {
  DataManager::Create(nullptr);
  RegisterLevel(0, PitWithoutCheckpoints());
  LoadLevel(0);
  SkipPan();
  WaitGrounded();
  ASSERT_TRUE(ShopManager::getInstance().hasConfig()) << "the built-in configuration applies without a server";
  ASSERT_EQ(UserDefault::getOrbCount(), 0);

  // First touch: the explanation only.
  Tap(Ui()->checkpointButton);
  ASSERT_NE(Top<ConfirmDialog>(), nullptr);
  EXPECT_EQ(Top<ConfirmDialog>()->Message(), "Turns on checkpoints: after a death you start again from the last one you reached.");
  TapSettled(Top<ConfirmDialog>()->_buttonOK);
  EXPECT_TRUE(UserDefault::isCheckpointItemInfoShowed());

  // Not enough orbs: the buy dialog sends the player to the shop.
  Tap(Ui()->checkpointButton);
  auto* buy = Top<BuyItemDialogController>();
  ASSERT_NE(buy, nullptr);
  EXPECT_EQ(buy->price(), 1);
  TapSettled(buy->_buttonBuy);
  EXPECT_EQ(UserDefault::getOrbCount(), 0);
  auto* shop = Top<ShopDialog>();
  ASSERT_NE(shop, nullptr);
  EXPECT_EQ(shop->sceneName(), "dialog_pause");
  EXPECT_FALSE(CheckpointManager::GetInstance().Enabled);

  // The free-orb button plays the video; it runs its length and closes by itself.
  TapSettled(shop->_buttonFree->gameObject());
  ASSERT_TRUE(RewardedVideoNetwork::Instance().IsShowing());
  ASSERT_TRUE(FramesUntil([] { return !RewardedVideoNetwork::Instance().IsShowing(); }, 240));
  EXPECT_EQ(UserDefault::getOrbCount(), 1);
  Frames(20);
  ASSERT_NE(Top<ConfirmDialog>(), nullptr);
  EXPECT_EQ(Top<ConfirmDialog>()->Message(), "Thanks for watching: 1 orb added.");
  TapSettled(Top<ConfirmDialog>()->_buttonOK);
  TapSettled(shop->_backBtn->gameObject());
  Frames(40);
  EXPECT_EQ(DialogManager::Instance()->DialogCount(), 0);

  // Now the orb buys the checkpoint system.
  Tap(Ui()->checkpointButton);
  buy = Top<BuyItemDialogController>();
  ASSERT_NE(buy, nullptr);
  TapSettled(buy->_buttonBuy);
  EXPECT_EQ(UserDefault::getOrbCount(), 0);
  EXPECT_TRUE(CheckpointManager::GetInstance().Enabled);
  ASSERT_NE(Top<ConfirmDialog>(), nullptr);
  EXPECT_EQ(Top<ConfirmDialog>()->Message(), "Checkpoint activated!");
  TapSettled(Top<ConfirmDialog>()->_buttonOK);

  // Run, set a checkpoint on the way, fall onto the spikes: back at the bought checkpoint.
  FingerDown();
  ASSERT_TRUE(FramesUntil([&] { return PlayerPos().x > 3.0f; }, 300));
  Tap(Ui()->addCheckpointButton);
  PlayerData bought = CheckpointManager::GetInstance().GetLastCheckpoint();
  ASSERT_GT(bought.position.x, 3.0f);
  ASSERT_TRUE(FramesUntil([&] { return PlayerPos().x > 7.0f; }, 300));
  FingerUp();
  ASSERT_TRUE(FramesUntil([&] { return Player()->isDead; }, 240)) << "x=" << PlayerPos().x;
  ASSERT_TRUE(FramesUntil([&] { return !Player()->isDead; }, 120));
  EXPECT_NEAR(PlayerPos().x, bought.position.x, 0.01f);
  EXPECT_GT(PlayerPos().x, 3.0f) << "not the level start";

  std::vector<std::string> expected{
      "checkpoint:start_checkpoint", "item:error",       "checkpoint:checkpoint_not_enough",
      "shop_show",                   "button:btn_shop_free", "watch:start",
      "watch:done",                  "item:done",        "checkpoint:start_checkpoint",
      "item:done",                   "item:done",        "checkpoint:checkpoint_activated",
      "checkpoint:add_checkpoint"};
  EXPECT_EQ(EconomyEvents(), expected);
  // The orbs' way in and out: one source of 1 orb from the video, one sink of 1 orb for the checkpoint.
  int sources = 0, orbSinks = 0;
  for (auto& [n, p] : sink->events) {
    if (n != "item") continue;
    if (p.contains("source_type")) {
      ++sources;
      EXPECT_EQ(p["value"], 1);
      EXPECT_EQ(p["scene"], "dialog_pause");
    }
    if (p.value("sink_type", "") == "item_orbs" && p["result"] == "done") {
      ++orbSinks;
      EXPECT_EQ(p["name"], "checkpoint_item");
      EXPECT_EQ(p["value"], 1);
    }
  }
  EXPECT_EQ(sources, 1);
  EXPECT_EQ(orbSinks, 1);
}

}  // namespace
}  // namespace umb::test

namespace umb::test {
namespace {

TEST_F(OrbCheckpointRun, SkipBuysTheNextLevelAndCostsNothingWhenItIsOpenAlready) {
  DataManager::Create(nullptr);
  RegisterLevel(0, PitWithoutCheckpoints());
  RegisterLevel(1, PitWithoutCheckpoints());
  LoadLevel(0);
  UserDefault::setSkipItemInfoShow(true);
  UserDefault::setOrbCount(1);
  SkipPan();
  Frames(1);

  Tap(Ui()->skipButton);
  auto* buy = Top<BuyItemDialogController>();
  ASSERT_NE(buy, nullptr);
  EXPECT_EQ(buy->message->text, "Do you want to unlock level 2?");
  EXPECT_EQ(buy->price(), 1);
  EXPECT_EQ(buy->itemName(), "skip_item");
  TapSettled(buy->_buttonBuy);
  EXPECT_EQ(UserDefault::getOrbCount(), 0);
  EXPECT_TRUE(UserDefault::isLevelUnlocked(1));
  EXPECT_EQ(UserDefault::getCurrentLevel(), 1);
  int sinks = 0;
  for (auto& [n, p] : sink->events)
    sinks += n == "item" && p["result"] == "done" && p["name"] == "skip_item";
  EXPECT_EQ(sinks, 2) << "the dialog's orb spend and the interface's skip spend";

  // Back on level 0 with level 1 open: the skip takes the player there for free, without a dialog.
  UserDefault::setCurrentLevel(0);
  UserDefault::setOrbCount(3);
  sink->events.clear();
  Tap(Ui()->skipButton);
  Frames(2);
  EXPECT_EQ(Top<BuyItemDialogController>(), nullptr);
  EXPECT_EQ(UserDefault::getCurrentLevel(), 1);
  EXPECT_EQ(UserDefault::getOrbCount(), 3);
  for (auto& [n, p] : sink->events) EXPECT_NE(n, "item");
}

}  // namespace
}  // namespace umb::test

namespace umb::test {
namespace {

TEST_F(OrbCheckpointRun, ClosingTheBuyDialogLeavesTheCheckpointSystemOffAndSpendsNothing) {
  DataManager::Create(nullptr);
  RegisterLevel(0, PitWithoutCheckpoints());
  UserDefault::setCheckpointItemInfoShow(true);
  UserDefault::setOrbCount(4);
  LoadLevel(0);
  SkipPan();
  Frames(1);
  Tap(Ui()->checkpointButton);
  auto* buy = Top<BuyItemDialogController>();
  ASSERT_NE(buy, nullptr);
  TapSettled(buy->_buttonClose);
  EXPECT_EQ(DialogManager::Instance()->DialogCount(), 0) << "no notice, no shop";
  EXPECT_FALSE(CheckpointManager::GetInstance().Enabled);
  EXPECT_EQ(UserDefault::getOrbCount(), 4);
  EXPECT_TRUE(Shown(Ui()->checkpointButton));
  EXPECT_EQ(EconomyEvents(), std::vector<std::string>{"checkpoint:start_checkpoint"});
}

}  // namespace
}  // namespace umb::test
