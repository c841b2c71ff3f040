/*
 * Drives the in-level interface in a loaded play scene and checks both what the player would see
 * and what the shop is asked for. FakeEconomy fills the fixture's `purchases` with callbacks that
 * record each request and keep its answer function. A test therefore presses a button, reads the
 * recorded request, and then plays the shop by calling the answer. Saved progress and registered
 * levels have to be in place before the step that depends on them. Time moves in whole frames, 60
 * to a second.
 */
#include "platform/ui/button.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "play/objects/gravity_changer.h"
#include "play/objects/object_templates.h"
#include "play/ui/continue_dialog.h"
#include "play/ui/gravity_game_ui.h"
#include "play/ui/level_time_ui.h"
#include "ui/anim/ui_fade_to.h"
#include "play_ui_fixture.h"

namespace umb::test {
namespace {

using GameUi = PlayUiFixture;

// One recorded purchase request. `answer` is kept uncalled, so the request stays open until the
// test picks a result; in a default BuyCall it is empty, and calling it would throw
// std::bad_function_call.
struct BuyCall {
  std::string message, item, scene;
  int price = -1;
  std::function<void(BuyItemResult)> answer;
};

/// The economy's side of the buy-item dialog and the shop, recorded.
struct FakeEconomy {
  std::vector<BuyCall> buys;
  std::vector<std::string> shops;
  // The callbacks capture `this`, so the economy must stay alive and at the same address while the
  // interface can still call them.
  void Connect(FakePurchases& purchases) {
    purchases.buyItem = [this](const std::string& m, int price, const std::string& item, const std::string& scene,
                               std::function<void(BuyItemResult)> r) {
      buys.push_back({m, item, scene, price, std::move(r)});
    };
    purchases.orbShop = [this](const std::string& scene) { shops.push_back(scene); };
    purchases.skipPrice = [] { return 30; };
    purchases.checkpointPrice = [] { return 10; };
  }
};

bool Interactable(GameObject* o) { return o->GetComponent<Button>()->interactable; }

// The start pan hides the interface; while it runs the screen says a tap skips it, and says it no longer once the
// level has started, whether the pan was skipped or ran to its end.
TEST_F(GameUi, TheStartPanSaysATapSkipsItUntilItEnds) {
  for (bool skip : {true, false}) {
    SCOPED_TRACE(skip ? "skipped" : "ran to its end");
    // Loaded by hand because Start() skips the pan itself and would leave nothing to look at.
    RegisterLevel(0, FlatLevel());
    LoadLevel(0);
    Frames(2);
    GameObject* hint = Menu()->_skipHint;
    ASSERT_NE(hint, nullptr);
    EXPECT_TRUE(Shown(hint));
    EXPECT_EQ(hint->GetComponent<Text>()->text, "Tap to skip");
    EXPECT_FALSE(Player()->enabled());
    // The player is disabled during the pan, so its becoming enabled marks the end; 60 * 30 frames
    // allow 30 seconds.
    if (skip) SkipPan();
    else ASSERT_TRUE(FramesUntil([&] { return Player()->enabled(); }, 60 * 30));
    EXPECT_FALSE(Shown(hint));
  }
}

TEST_F(GameUi, SkipCountIsAQuestionMarkUntilTheExplanationIsReadThenTheOrbBalance) {
  UserDefault::setOrbCount(57);
  Start(LevelPlayType::Normal);
  EXPECT_EQ(TextOf(Ui()->skipCountText), "?");
  GameObject* dot = Ui()->skipButton->transform()->Find("Dot")->gameObject();
  EXPECT_TRUE(dot->activeSelf());

  Tap(Ui()->skipButton);
  ConfirmDialog* notice = TopNotice();
  ASSERT_NE(notice, nullptr);
  EXPECT_EQ(notice->Message(), "Unlocks the next level without playing this one.");
  // The explanation counts as read when the notice is closed, not when it opens, so the flag is
  // checked on both sides of CloseNotice().
  EXPECT_FALSE(UserDefault::isSkipItemInfoShowed());
  CloseNotice();
  EXPECT_TRUE(UserDefault::isSkipItemInfoShowed());
  EXPECT_EQ(TextOf(Ui()->skipCountText), "57");
  EXPECT_FALSE(dot->activeSelf());
  EXPECT_EQ(PauseEvents("btn_skip"), 0);  // the explanation touch does nothing else
}

TEST_F(GameUi, SkipToAnUnlockedLevelIsFreeAndPastTheLastLevelOnlyTellsSo) {
  UserDefault::setSkipItemInfoShow(true);
  FakeEconomy economy;
  economy.Connect(purchases);
  // Indices count from 0 and labels from 1: the level starts at index 4, the skip leads to index
  // 5, and the label then reads "LEVEL 6".
  Start(LevelPlayType::Normal, 4);
  UserDefault::unlockLevel(5);
  RegisterLevel(5, FlatLevel());
  Tap(Ui()->skipButton);
  EXPECT_TRUE(economy.buys.empty());
  EXPECT_EQ(UserDefault::getCurrentLevel(), 5);
  EXPECT_EQ(PauseEvents("btn_skip"), 1);
  // Menu() is tested first because Ui() dereferences it, and there may be no menu while the scene
  // is being replaced.
  ASSERT_TRUE(FramesUntil([&] { return Menu() && TextOf(Ui()->levelNameText) == "LEVEL 6"; }, 300));

  // With 100 levels the last index is 99, so 100 is already past the end.
  UserDefault::setCurrentLevel(100);
  Ui()->OnButtonSkipTouched();
  ASSERT_NE(TopNotice(), nullptr);
  EXPECT_EQ(TopNotice()->Message(), "You unlocked all levels.");
  EXPECT_TRUE(economy.buys.empty());
}

TEST_F(GameUi, SkipToALockedLevelGoesThroughTheBuyDialogAndEachAnswer) {
  UserDefault::setSkipItemInfoShow(true);
  FakeEconomy economy;
  economy.Connect(purchases);
  Start(LevelPlayType::Normal, 1);
  ASSERT_TRUE(Interactable(Ui()->skipButton));
  // Presses skip and returns a copy of the newest request. The empty case is split off because
  // back() on an empty vector is undefined.
  auto skip = [&] {
    Ui()->OnButtonSkipTouched();
    EXPECT_FALSE(economy.buys.empty());
    return economy.buys.empty() ? BuyCall{} : economy.buys.back();
  };
  auto sinks = [&](const std::string& result) {
    int n = 0;
    for (auto& [name, p] : sink->events) n += p.value("result", std::string()) == result && p.dump().find("skip_item") != std::string::npos;
    return n;
  };

  BuyCall call = skip();
  EXPECT_EQ(call.message, "Do you want to unlock level 3?");
  EXPECT_EQ(call.price, 30);
  EXPECT_EQ(call.item, "skip_item");
  EXPECT_EQ(call.scene, "dialog_pause");
  call.answer(BuyItemResult::Cancel);
  EXPECT_EQ(TopNotice(), nullptr);

  skip().answer(BuyItemResult::Error);
  ASSERT_NE(TopNotice(), nullptr);
  EXPECT_EQ(TopNotice()->Message(), "Unlock level error!");
  CloseNotice();
  // Too few orbs opens the orb shop for the same scene and is reported as an error too, which
  // makes two with the Error answer above.
  skip().answer(BuyItemResult::NotEnoughOrb);
  EXPECT_EQ(economy.shops, std::vector<std::string>{"dialog_pause"});
  EXPECT_EQ(sinks("error"), 2);

  int unlockCount = UserDefault::getUnlockLevelCount();
  // Done leads on to the next level, so index 2 has to be registered before that answer is given.
  RegisterLevel(2, FlatLevel());
  skip().answer(BuyItemResult::Done);
  EXPECT_EQ(UserDefault::getUnlockLevelCount(), unlockCount + 1);
  EXPECT_TRUE(UserDefault::isLevelUnlocked(2));
  EXPECT_EQ(UserDefault::getCurrentLevel(), 2);
  EXPECT_EQ(sinks("done"), 1);
  EXPECT_EQ(PauseEvents("btn_skip"), 4);
  EXPECT_TRUE(FramesUntil([&] { return Menu() && TextOf(Ui()->levelNameText) == "LEVEL 3"; }, 300));
}

TEST_F(GameUi, ButtonsThatNeedTheShopAreOfferedOnlyOnceItIsConnected) {
  UserDefault::setSkipItemInfoShow(true);
  UserDefault::setCheckpointItemInfoShow(true);
  Start(LevelPlayType::Normal, 1);
  EXPECT_FALSE(Interactable(Ui()->skipButton));
  EXPECT_FALSE(Interactable(Ui()->checkpointButton));
  // The explanation and a free skip need no shop.
  UserDefault::unlockLevel(2);
  // The unlock went straight into UserDefault, so the interface is told to look again. A skip from
  // index 1 leads to index 2, which now costs nothing.
  Ui()->RefreshUi();
  EXPECT_TRUE(Interactable(Ui()->skipButton));
  FakeEconomy economy;
  // Connected after the level is up: at the refresh the interface has to read `purchases` again,
  // not rely on what it found at its start.
  economy.Connect(purchases);
  Ui()->RefreshUi();
  EXPECT_TRUE(Interactable(Ui()->checkpointButton));
}

TEST_F(GameUi, CheckpointButtonsFollowTheSystemAndThePause) {
  UserDefault::setCheckpointItemInfoShow(true);
  FakeEconomy economy;
  economy.Connect(purchases);
  Start(LevelPlayType::Normal);
  EXPECT_TRUE(Shown(Ui()->checkpointButton));
  EXPECT_FALSE(Shown(Ui()->addCheckpointButton));
  Tap(Ui()->checkpointButton);
  ASSERT_EQ(economy.buys.size(), 1u);
  EXPECT_EQ(economy.buys[0].message, "Enable checkpoint for this level?");
  EXPECT_EQ(economy.buys[0].item, "checkpoint_item");
  // It is the shop's answer that must enable checkpoints; the add and remove buttons then take the
  // place of the offer.
  economy.buys[0].answer(BuyItemResult::Done);
  EXPECT_TRUE(CheckpointManager::GetInstance().Enabled);
  ASSERT_NE(TopNotice(), nullptr);
  EXPECT_EQ(TopNotice()->Message(), "Checkpoint activated!");
  CloseNotice();
  EXPECT_FALSE(Shown(Ui()->checkpointButton));
  EXPECT_TRUE(Shown(Ui()->addCheckpointButton));
  EXPECT_TRUE(Shown(Ui()->removeCheckpointButton));
}

TEST_F(GameUi, TimeLabelRunsWithThePlayersGameTime) {
  Start(LevelPlayType::Normal);
  Player()->gameTime = 75.4f;
  Frames(1);
  // The frame moves gameTime on a little, so the label is compared with the current value and not
  // with 75.4; the next check rules out a label stuck at zero.
  EXPECT_EQ(TextOf(Ui()->timeLabel), TimeHelper::formatTime(Player()->gameTime));
  EXPECT_NE(TextOf(Ui()->timeLabel), TimeHelper::formatTime(0));

  auto* own = GameObject::Create("Time")->AddComponent<LevelTimeUi>();
  own->_timeText = GameObject::Create("Text")->AddComponent<Text>();
  own->_player = Player();
  own->Refresh();
  EXPECT_EQ(own->_timeText->text, TimeHelper::formatTime(Player()->gameTime));
}

TEST_F(GameUi, GravityTimerFillsTheRingAndTurnsTheArrowWithTheFlip) {
  Start(LevelPlayType::Normal);
  EXPECT_FALSE(Shown(Ui()->gravityIconContainer));  // a level without a timer

  // A level that places the gravity marker gets the two-second timer from the level loader.
  RegisterObjectTemplates();
  LevelSpec spec = FlatLevel();
  spec.extra = [](GameObject* level, LevelSetting*) {
    Templates::Instantiate("LevelObjects/GravityChanger", level->transform())->transform()->setPosition(Vec2{4, 2});
  };
  RegisterLevel(1, spec);
  LoadLevel(1);
  SkipPan();
  ASSERT_NE(MapLoader::instance->GravityTimer(), nullptr);
  EXPECT_TRUE(Shown(Ui()->gravityIconContainer));
  Image* ring = Ui()->gravityTimeProgress;
  Transform* arrow = Ui()->gravityDirectionArrow;
  EXPECT_EQ(arrow->localEulerAngles().z, 0);
  // One second of the two leaves the ring half full; the tolerance of 0.05 equals a tenth of a
  // second, or 6 frames.
  Seconds(1.0f);
  EXPECT_NEAR(ring->fillAmount, 0.5f, 0.05f);
  ASSERT_TRUE(FramesUntil([&] { return Player()->effectiveGravityScale() < 0; }, 90));
  // After the flip the ring starts full and drains again: 0.15 s of 2 s leaves about 0.925. The
  // arrow has these 9 frames to turn.
  Seconds(0.15f);
  // Adding 360 before fmod brings -180 and 180 to the same 180, so either direction of turn
  // passes.
  EXPECT_NEAR(std::fmod(arrow->localEulerAngles().z + 360, 360), 180, 1);
  EXPECT_GT(ring->fillAmount, 0.8f);

  // The separate indicator shows exactly when a timer exists, and takes the timer's reports over.
  auto* own = GameObject::Create("OwnIndicator")->AddComponent<GravityGameUi>();
  own->gravityTimeProgress = GameObject::Create("Ring")->AddComponent<Image>();
  own->SetGravityChanger(nullptr, Player());
  EXPECT_FALSE(own->gameObject()->activeSelf());
  own->SetGravityChanger(MapLoader::instance->GravityTimer(), Player());
  EXPECT_TRUE(own->gameObject()->activeSelf());
  Seconds(0.5f);
  EXPECT_LT(own->gravityTimeProgress->fillAmount, 0.9f);
}

TEST_F(GameUi, FadeInFinishesWhileTheGameIsPaused) {
  Start(LevelPlayType::Normal);
  EXPECT_TRUE(Ui()->isFading());  // the fade after the start pan
  // Lets the first fade run out, so that the one tested below begins while time is stopped.
  Seconds(Ui()->fadeDuration);
  Tap(Ui()->_btnPause);
  ASSERT_EQ(Time::timeScale(), 0);
  // Pausing has hidden the interface, so it is switched on by hand while the time scale stays 0.
  Ui()->gameObject()->SetActive(true);
  Ui()->DoAnimFadeIn();
  EXPECT_TRUE(Ui()->isFading());
  EXPECT_EQ(Ui()->alpha(), 0);
  Seconds(Ui()->fadeDuration + 0.1f);
  EXPECT_FALSE(Ui()->isFading());
  EXPECT_EQ(Ui()->alpha(), 1);

  // The interface animation components run on real time too.
  bool done = false;
  GameObject* label = Ui()->timeLabel->gameObject();
  UIFadeTo::createAction(label, 0.5f, 1, 0, Ease::Linear, 0, [&](bool ok) { done = ok; });
  Seconds(0.6f);
  EXPECT_TRUE(done);
  EXPECT_EQ(Ui()->timeLabel->color.a, 0);
}

TEST_F(GameUi, ContinueCountdownRunsFromThreeUnlessPausedAndHides) {
  Ref<GameObject> o = GameObject::Create("Continue");
  auto* c = o->AddComponent<ContinueDialog>();
  c->timerText = GameObject::Create("Text", o->transform())->AddComponent<Text>();
  Frames(1);
  EXPECT_EQ(c->timerText->text, "3");
  // 72 frames take 1.2 off the 3 seconds. The 1.8 left reads "2", so the label does not simply cut
  // off the fraction.
  Seconds(1.2f);
  EXPECT_NEAR(c->currentTime, 1.8f, 0.05f);
  EXPECT_EQ(c->timerText->text, "2");
  c->paused = true;
  Seconds(1);
  EXPECT_NEAR(c->currentTime, 1.8f, 0.05f);
  // Hiding destroys the object instead of just deactivating it, which is checked one frame later.
  c->DoHide();
  Frames(1);
  EXPECT_FALSE(IsAlive(o));
}

}  // namespace
}  // namespace umb::test
