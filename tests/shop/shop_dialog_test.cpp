/*
 * Plays the shop dialog through its whole life without drawing it: open, slide in, a tap on the
 * free button, a video the test ends itself, then the notice and the slide out. Results are read
 * from the orb count, the labels on screen and the recorded order of analytics events. Two clocks
 * run side by side: Seconds and Frames advance the dialogs, while the wait between videos follows
 * the environment's `now`, which moves only when a test or Configure adds to it.
 */
#include "core/game_config.h"
#include "platform/engine/game_object.h"
#include "platform/engine/time.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "shop/free_orb_button.h"
#include "shop/shop_dialog.h"
#include "shop/shop_test_env.h"

namespace umb {
namespace {

using Shop = test::ShopTestEnv;

// Borrows the dialog from the top of the manager's stack; the cast gives null when another kind of
// dialog lies there.
ShopDialog* OpenShop(const std::string& scene) {
  EXPECT_TRUE(ShopPurchases().OpenOrbShop(scene));
  return dynamic_cast<ShopDialog*>(DialogManager::GetOrCreate().Top());
}

GameObject* FreeButton(ShopDialog* d) { return d->_buttonFree->gameObject(); }

TEST_F(Shop, AWatchedVideoGrantsTheConfiguredOrbs) {
  // The 5 in shop_info is what one video pays, so the count below goes from 0 to 0 + 5 = 5.
  Configure(R"({"shop_info":[5],"skip_price":1,"checkpoint_price":1})");
  UserDefault::setOrbCount(0);
  ShopDialog* d = OpenShop("dialog_pause");
  // Lets the slide-in finish, because entries ignore touches while they move.
  Seconds(0.6f);
  EXPECT_EQ(d->_orbCountLabel->text, "0");
  EXPECT_EQ(d->_buttonFree->amountText->text, "5");
  Tap(FreeButton(d));
  ASSERT_TRUE(d->waitingForVideo());
  // End runs the stored callback on the spot, so the orbs and the label are checked without a
  // frame in between.
  presenter->End(true);
  EXPECT_EQ(UserDefault::getOrbCount(), 5);
  EXPECT_EQ(d->_orbCountLabel->text, "5");
  // The callback is dropped once it has been used, so a later video cannot pay this dialog again.
  EXPECT_FALSE(static_cast<bool>(AdManager::getInstance()._rewardAdCallback));
  Frames(2);
  EXPECT_EQ(Dialogs().DialogCount(), 1) << "the notice waits 0.1 s";
  Seconds(0.15f);
  EXPECT_EQ(TopNotice(), "Thanks for watching: 5 orbs added.");
  EXPECT_EQ(EventNames(), (std::vector<std::string>{"shop_show", "button", "watch:start", "watch:done", "item:done"}));
  // The grant is logged last, which makes the final event the one that says where the orbs came
  // from.
  auto& source = log->events.back().second;
  EXPECT_EQ(source["scene"], "dialog_pause");
  EXPECT_EQ(source["source_type"], "item_orbs");
  EXPECT_EQ(source["name"], std::string(GameConfig::kWatchAdsItem));
  EXPECT_EQ(source["value"], 5);
  EXPECT_EQ(log->events[1].second["button"], "btn_shop_free");
}

TEST_F(Shop, AnUnwatchedOrMissingVideoGrantsNothing) {
  UserDefault::setOrbCount(2);
  ShopDialog* d = OpenShop("menu_scene");
  Seconds(0.6f);
  Tap(FreeButton(d));  // not configured yet: no video
  Seconds(0.2f);
  EXPECT_EQ(TopNotice(), "Ad is not ready now.\nPlease try again later");
  EXPECT_EQ(EventNames(), (std::vector<std::string>{"shop_show", "button", "watch:start", "watch:no_ads"}));
  // The notice has to leave the stack before the second attempt, as the next tap is meant for the
  // shop below it.
  Dialogs().Top()->Hide();
  Seconds(0.4f);

  Configure();
  // Forgets the first attempt, so the list checked at the end starts with the second tap and has
  // no shop_show.
  log->events.clear();
  Tap(FreeButton(d));
  presenter->End(false);
  Seconds(0.2f);
  EXPECT_EQ(TopNotice(), "No orbs this time: the video did not play to the end.");
  EXPECT_EQ(UserDefault::getOrbCount(), 2);
  EXPECT_EQ(EventNames(), (std::vector<std::string>{"button", "watch:start", "watch:error"}));
}

TEST_F(Shop, FreeButtonShowsFreeOrTheWaitUntilTheNextVideo) {
  // Asks for 30 seconds between videos; the default of 0 would let the button go straight back to
  // FREE.
  Configure(ShopManager::ShopConfig::DefaultJson(), 30);
  ShopDialog* d = OpenShop("menu_scene");
  Frames(1);
  EXPECT_EQ(d->_buttonFree->priceText->text, "FREE");
  Seconds(0.6f);
  Tap(FreeButton(d));
  presenter->End(true);
  Frames(1);
  EXPECT_EQ(d->_buttonFree->priceText->text, "00:30");
  // 30 - 10.5 leaves 19.5 seconds, shown as 00:19: the fraction is cut, not rounded. The next 20
  // seconds bring the total to 30.5 and end the wait.
  now += 10.5;
  Frames(1);
  EXPECT_EQ(d->_buttonFree->priceText->text, "00:19");
  now += 20;
  Frames(1);
  EXPECT_EQ(d->_buttonFree->priceText->text, "FREE");

  // Without an item: "--" and no amount; an item worth nothing hides its amount too.
  FreeOrbButton* b = d->_buttonFree;
  b->SetItem(nullptr);
  Frames(1);
  EXPECT_EQ(b->priceText->text, "--");
  EXPECT_FALSE(b->amountText->gameObject()->activeSelf());
  SkipItem nothing{"x", true, 0, false};
  // The button gets a pointer to this local, which therefore has to outlive its use. No frame runs
  // before the checks, so SetItem itself must hide the amount and the background.
  b->SetItem(&nothing);
  EXPECT_FALSE(b->amountText->gameObject()->activeSelf());
  EXPECT_FALSE(b->background->activeSelf());
}

TEST_F(Shop, EntriesSlideInOneAfterTheOtherOnRealTimeAndOutInReverse) {
  // With game time stopped, a slide driven by scaled time would never move, and the position
  // checks below would fail.
  Time::setTimeScale(0);  // opened from the paused game
  int shown = 0, hidden = 0;
  Dialogs().OnEventDialogShow().AddListener([&] { ++shown; });
  Dialogs().OnEventDialogHide().AddListener([&] { ++hidden; });
  // Held by Ref rather than a plain pointer, so that IsAlive can still be asked after the dialog
  // has destroyed itself.
  Ref<ShopDialog> d = OpenShop("dialog_pause");
  auto* freeRt = FreeButton(d)->GetComponent<RectTransform>();
  auto* backRt = d->_backBtn->GetComponent<RectTransform>();
  auto* titleRt = d->_title->GetComponent<RectTransform>();
  // Everything starts away from its place and invisible.
  Vec2 freeStart = freeRt->anchoredPosition, backStart = backRt->anchoredPosition, titleStart = titleRt->anchoredPosition;
  EXPECT_FLOAT_EQ(d->_backBtn->GetComponent<CanvasGroup>()->alpha, 0);
  Frames(1);
  EXPECT_NE(freeRt->anchoredPosition.y, freeStart.y);
  EXPECT_FLOAT_EQ(backRt->anchoredPosition.y, backStart.y) << "the back button waits one step";
  Seconds(0.1f);
  EXPECT_GT(FreeButton(d)->GetComponent<CanvasGroup>()->alpha, d->_backBtn->GetComponent<CanvasGroup>()->alpha);
  UserDefault::setOrbCount(0);
  // With videos ready, only the entry's own movement can be the reason that the tap starts
  // nothing.
  Configure();
  Tap(FreeButton(d));  // still moving: untouchable
  EXPECT_FALSE(d->waitingForVideo());
  Seconds(0.4f);
  EXPECT_EQ(shown, 1);
  // The two buttons travel 50 up and the title 50 down, so they come in from opposite sides.
  EXPECT_FLOAT_EQ(freeRt->anchoredPosition.y - freeStart.y, 50);
  EXPECT_FLOAT_EQ(backRt->anchoredPosition.y - backStart.y, 50);
  EXPECT_FLOAT_EQ(titleRt->anchoredPosition.y - titleStart.y, -50);
  EXPECT_FLOAT_EQ(d->_backBtn->GetComponent<CanvasGroup>()->alpha, 1);

  Tap(d->_backBtn->gameObject());
  Frames(1);
  EXPECT_EQ(d->_backBtn->colors.disabled, (Rgba{1, 1, 1, 1})) << "leaving buttons keep their look";
  Seconds(0.1f);
  // In reverse: the back button leaves first.
  EXPECT_LT(d->_backBtn->GetComponent<CanvasGroup>()->alpha, FreeButton(d)->GetComponent<CanvasGroup>()->alpha);
  // One frame, 0.1 s and 0.8 s add up to a little over 0.9 s, just short of the 1 s report; the
  // 0.2 s that follow pass it.
  Seconds(0.8f);
  EXPECT_EQ(hidden, 0) << "the shop reports after 1 s";
  EXPECT_TRUE(IsAlive(d));
  Seconds(0.2f);
  EXPECT_EQ(hidden, 1);
  EXPECT_FALSE(IsAlive(d));
  EXPECT_EQ(Dialogs().DialogCount(), 0);
}

}  // namespace
}  // namespace umb
