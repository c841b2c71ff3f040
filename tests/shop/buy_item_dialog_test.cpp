/*
 * Takes the purchase dialog through its possible endings: paid with orbs, too few orbs, cancelled,
 * or a video watched instead. Each test opens it through ShopPurchases, lets the animation time
 * pass, taps a button and then checks the answer, the orb balance and the logged events. The
 * answer arrives through a callback once the dialog has closed, so time has to run again after a
 * tap. Clock, event log and video presenter come from ShopTestEnv.
 */
#include <optional>

#include "platform/engine/game_object.h"
#include "platform/ui/text.h"
#include "shop/buy_item_dialog_controller.h"
#include "shop/shop_test_env.h"

namespace umb {
namespace {

using BuyItemDialog = test::ShopTestEnv;

/// Opens the dialog the way the in-level interface does, through the purchase seam.
BuyItemDialogController* OpenCheckpointDialog(int price, std::optional<BuyItemResult>& result) {
  // The callback keeps a reference to result, so the caller's variable has to live until the
  // dialog has answered.
  bool opened = ShopPurchases().ShowBuyItem("Enable checkpoint for this level?", price, "checkpoint_item",
                                            "dialog_pause", [&result](BuyItemResult r) { result = r; });
  EXPECT_TRUE(opened);
  // Gives null when another kind of dialog is on top.
  return dynamic_cast<BuyItemDialogController*>(DialogManager::GetOrCreate().Top());
}

TEST_F(BuyItemDialog, BuyingWithOrbsSpendsOnlyWhatTheBalanceCovers) {
  struct Case {
    int balance, price;
    BuyItemResult expected;
    int after;
    const char* sinkResult;
  };
  // Covers both sides of the limit: a balance equal to the price is enough (1 - 1 = 0), and one
  // orb too few leaves the balance at 2.
  for (Case c : {Case{1, 1, BuyItemResult::Done, 0, "done"}, Case{5, 3, BuyItemResult::Done, 2, "done"},
                 Case{0, 1, BuyItemResult::NotEnoughOrb, 0, "error"}, Case{2, 3, BuyItemResult::NotEnoughOrb, 2, "error"}}) {
    SCOPED_TRACE(std::to_string(c.balance) + " orbs, price " + std::to_string(c.price));
    // The log keeps growing between cases, and exactly one event is expected below.
    log->events.clear();
    UserDefault::setOrbCount(c.balance);
    std::optional<BuyItemResult> result;
    BuyItemDialogController* d = OpenCheckpointDialog(c.price, result);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->priceLabel->text, std::to_string(c.price));
    EXPECT_EQ(d->message->text, "Enable checkpoint for this level?");
    Seconds(0.4f);
    Tap(d->_buttonBuy);
    Frames(2);
    EXPECT_FALSE(result) << "the answer waits for the close animation";
    Seconds(0.4f);
    EXPECT_EQ(result, c.expected);
    EXPECT_EQ(UserDefault::getOrbCount(), c.after);
    EXPECT_EQ(Dialogs().DialogCount(), 0);
    // A refused purchase is logged as well, with the result "error" and the full price although
    // nothing was spent.
    ASSERT_EQ(log->events.size(), 1u);
    auto& [name, p] = log->events[0];
    EXPECT_EQ(name, "item");
    EXPECT_EQ(p["scene"], "dialog_pause");
    EXPECT_EQ(p["sink_type"], "item_orbs");
    EXPECT_EQ(p["result"], c.sinkResult);
    EXPECT_EQ(p["name"], "checkpoint_item");
    EXPECT_EQ(p["value"], c.price);
  }
}

TEST_F(BuyItemDialog, CloseButtonAndBackKeyCancelWithoutSpending) {
  // Three orbs would cover the price of 1, so a balance still at 3 shows that cancelling took
  // nothing.
  UserDefault::setOrbCount(3);
  for (bool backKey : {false, true}) {
    std::optional<BuyItemResult> result;
    BuyItemDialogController* d = OpenCheckpointDialog(1, result);
    Seconds(0.4f);
    if (backKey)
      PressBack();
    else
      Tap(d->_buttonClose);
    Seconds(0.4f);
    EXPECT_EQ(result, BuyItemResult::Cancel) << backKey;
    EXPECT_EQ(Dialogs().DialogCount(), 0);
  }
  EXPECT_EQ(UserDefault::getOrbCount(), 3);
  EXPECT_TRUE(log->events.empty());
}

TEST_F(BuyItemDialog, AVideoInsteadOfThePriceLeavesTheBalanceAlone) {
  // Sets up the video network; without it the free button finds no video, as the next test shows.
  Configure();
  UserDefault::setOrbCount(0);
  for (bool watched : {true, false}) {
    SCOPED_TRACE(watched ? "watched" : "closed early");
    log->events.clear();
    std::optional<BuyItemResult> result;
    Ref<BuyItemDialogController> d = OpenCheckpointDialog(1, result);
    Seconds(0.4f);
    Tap(d->_buttonFree);
    ASSERT_TRUE(d->waitingForVideo());
    PressBack();  // the back key is the video's while it plays
    Seconds(0.5f);
    EXPECT_TRUE(IsAlive(d));
    // With no orbs, a tap that got through would answer NotEnoughOrb and log an "item" event, and
    // the checks below would fail.
    Tap(d->_buttonBuy);  // nor can the orbs be spent meanwhile
    Frames(1);
    presenter->End(watched);
    // The callback is released once the video ends, whether or not it was watched to the end.
    EXPECT_FALSE(static_cast<bool>(AdManager::getInstance()._rewardAdCallback));
    Seconds(0.4f);
    EXPECT_EQ(result, watched ? BuyItemResult::Done : BuyItemResult::Error);
    EXPECT_EQ(UserDefault::getOrbCount(), 0);
    std::vector<std::string> expected{"watch:start", watched ? "watch:done" : "watch:error"};
    EXPECT_EQ(EventNames(), expected);
    EXPECT_EQ(log->events[0].second["scene"], "buy_item_dialog");
    now += 10;  // past the wait after an unrewarded video
    AdManager::getInstance().update();
  }
}

TEST_F(BuyItemDialog, NoVideoReadyKeepsTheDialogOpenAndSilent) {
  // Before the first configuration no network is set up.
  std::optional<BuyItemResult> result;
  Ref<BuyItemDialogController> d = OpenCheckpointDialog(1, result);
  Seconds(0.4f);
  Tap(d->_buttonFree);
  Seconds(0.5f);
  EXPECT_TRUE(IsAlive(d));
  EXPECT_FALSE(d->waitingForVideo());
  // No answer yet: the player can still pay or close the dialog.
  EXPECT_FALSE(result);
  EXPECT_EQ(Dialogs().DialogCount(), 1) << "no notice";
  // The attempt is logged even though the player sees no message.
  EXPECT_EQ(EventNames(), (std::vector<std::string>{"watch:start", "watch:no_ads"}));
}

TEST_F(BuyItemDialog, PricesComeFromTheConfigurationAndNoneBeforeIt) {
  EXPECT_TRUE(purchases.CanBuy());
  // -1 stands for a price that is not known yet.
  EXPECT_EQ(purchases.SkipPrice(), -1);
  EXPECT_EQ(purchases.CheckpointPrice(), -1);
  // Two different prices, so that mixing them up would show.
  Configure(R"({"shop_info":[2],"skip_price":4,"checkpoint_price":3})");
  EXPECT_EQ(purchases.SkipPrice(), 4);
  EXPECT_EQ(purchases.CheckpointPrice(), 3);
}

}  // namespace
}  // namespace umb
