/*
 * Runs dialogs through the headless frame loop of the test environment and checks the manager's
 * stack, the dimming layer, the callbacks and the widgets. A dialog opens and closes with an
 * animation that takes longer than 0.2 s and is over by 0.4 s, so the tests wait 0.4 s for an end
 * state and 0.2 s to look in the middle. Closing by a button starts the animation, then delivers
 * the result, then takes the dialog off the stack. Dialogs that are checked after closing are held
 * as Ref, so that IsAlive can still be asked.
 */
#include <string>
#include <vector>

#include "platform/engine/game_object.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "ui/dialogs/confirm_dialog.h"
#include "ui/dialogs/dialog_manager.h"
#include "ui/dialogs/loading_dialog.h"
#include "ui/dialogs/progress_dialog.h"
#include "ui_dialogs/dialog_test_env.h"

namespace umb {
namespace {

using test::DialogTestEnv;
using DialogFramework = DialogTestEnv;

// Creates the manager when there is none yet, so a test may ask for it before a dialog has been
// opened.
DialogManager& Manager() { return DialogManager::GetOrCreate(); }

TEST_F(DialogFramework, BackKeyLeavesLoadingAndProgressOpenAndClosesAConfirmationWithoutResult) {
  Ref<LoadingDialog> loading = Manager().ShowLoading("Connecting");
  Seconds(0.4f);
  PressBack();
  Seconds(0.4f);
  EXPECT_TRUE(IsAlive(loading));
  EXPECT_EQ(Manager().DialogCount(), 1);

  Ref<ProgressDialog> progress = ProgressDialog::ShowDialog();
  Seconds(0.4f);
  PressBack();
  Seconds(0.4f);
  EXPECT_TRUE(IsAlive(progress));
  EXPECT_EQ(Manager().Top(), progress);

  int results = 0;
  Ref<ConfirmDialog> confirm = ConfirmDialog::ShowConfirm("Delete this level?");
  confirm->SetResultCallback([&](bool) { ++results; });
  Seconds(0.4f);
  PressBack();
  Seconds(0.4f);
  EXPECT_FALSE(IsAlive(confirm));
  EXPECT_EQ(results, 0);
  // Loading and progress are what remain; the back key took only the confirmation, and without
  // calling its result callback.
  EXPECT_EQ(Manager().DialogCount(), 2);
}

TEST_F(DialogFramework, YesTouchedTwiceGivesOneResultAfterTheCloseWhileStillStacked) {
  std::vector<bool> results;
  // Starts at -1, which no count can be, so the check for 1 also proves that the callback ran.
  int stackedAtResult = -1;
  ConfirmDialog* d = ConfirmDialog::ShowConfirm("Leave the level?");
  d->SetResultCallback([&](bool r) {
    results.push_back(r);
    stackedAtResult = Manager().DialogCount();
  });
  Seconds(0.4f);
  Tap(d->_buttonYes);
  Frames(1);
  // The dialog is already closing here. Neither this tap nor the direct call after it may add a
  // second result or restart the close.
  Tap(d->_buttonYes);
  d->OnButtonYesTouched();  // also a direct second call
  Seconds(0.2f);
  EXPECT_TRUE(results.empty()) << "the result waits for the close animation";
  Seconds(0.2f);
  EXPECT_EQ(results, std::vector<bool>{true});
  // The result arrives while the dialog still counts as stacked; the count falls to 0 only after
  // the callback has returned.
  EXPECT_EQ(stackedAtResult, 1);
  EXPECT_EQ(Manager().DialogCount(), 0);
}

TEST_F(DialogFramework, ButtonsGiveTheirResults) {
  struct Case { const char* button; bool confirm; int expected; };  // -1: no result
  // The variable got starts at -2, meaning no callback. For "close" the expected -1 is turned into
  // that untouched -2, while "no" and "ok" both deliver false, which is stored as 0.
  for (Case c : {Case{"no", true, 0}, Case{"ok", false, 0}, Case{"close", true, -1}}) {
    int got = -2;
    Ref<ConfirmDialog> d = c.confirm ? ConfirmDialog::ShowConfirm("?") : ConfirmDialog::ShowNotice("!");
    // The close button is hidden by default, so it has to be switched on before it can be tapped.
    d->SetButtonCloseEnabled(true);
    d->SetResultCallback([&](bool r) { got = r ? 1 : 0; });
    Seconds(0.4f);
    std::string b = c.button;
    Tap(b == "no" ? d->_buttonNo : b == "ok" ? d->_buttonOK : d->_buttonClose);
    Seconds(0.4f);
    EXPECT_EQ(got, c.expected == -1 ? -2 : c.expected) << c.button;
    EXPECT_FALSE(IsAlive(d)) << c.button;
  }
}

TEST_F(DialogFramework, NoticeShowsOnlyOkAndConfirmShowsYesAndNo) {
  ConfirmDialog* n = ConfirmDialog::ShowNotice("Level load failed!");
  ConfirmDialog* c = ConfirmDialog::ShowConfirm("Sure?");
  Frames(1);
  EXPECT_TRUE(n->_buttonOK->activeSelf());
  EXPECT_FALSE(n->_buttonYes->activeSelf() || n->_buttonNo->activeSelf() || n->_buttonClose->activeSelf());
  EXPECT_FALSE(c->_buttonOK->activeSelf());
  EXPECT_TRUE(c->_buttonYes->activeSelf() && c->_buttonNo->activeSelf());
  EXPECT_EQ(n->Message(), "Level load failed!");
}

TEST_F(DialogFramework, PopOnAnUndismissableDialogReturnsTrueAndKeepsIt) {
  // With an empty stack Pop returns false. True therefore says that a dialog was there to handle
  // the request, not that it was closed.
  EXPECT_FALSE(Manager().Pop());
  Ref<LoadingDialog> loading = LoadingDialog::ShowDialog("Please wait");
  Seconds(0.4f);
  EXPECT_TRUE(Manager().Pop());
  Seconds(0.4f);
  EXPECT_TRUE(IsAlive(loading));
  EXPECT_FALSE(loading->isHiding());
}

TEST_F(DialogFramework, ShowLoadingReusesTheOpenWindowWithItsOldMessageAndBringsItToTheFront) {
  Ref<LoadingDialog> first = Manager().ShowLoading("Uploading");
  ConfirmDialog* over = ConfirmDialog::ShowNotice("Hi");
  EXPECT_EQ(Manager().Top(), over);
  // The open window is reused, so the new message is dropped and "Uploading" stays; only its place
  // in the stack and among its siblings changes.
  LoadingDialog* again = Manager().ShowLoading("Downloading");
  EXPECT_EQ(again, first);
  EXPECT_EQ(first->Message(), "Uploading");
  EXPECT_EQ(Manager().Top(), first);
  EXPECT_GT(first->transform()->GetSiblingIndex(), over->transform()->GetSiblingIndex());
  EXPECT_TRUE(Manager().IsShowLoading());
  Manager().HideLoading();
  // The loading state ends at the call itself, before the close animation has run; the object
  // lives on until that is over.
  EXPECT_FALSE(Manager().IsShowLoading());
  Seconds(0.4f);
  EXPECT_FALSE(IsAlive(first));
  EXPECT_EQ(Manager().Top(), over);
}

TEST_F(DialogFramework, ProgressIsClampedAndShownAsWholePercent) {
  ProgressDialog* d = ProgressDialog::ShowDialog();
  EXPECT_EQ(d->_progressText->text, "0%");
  struct Case { float in; const char* text; float fill; };
  // The input is clamped to 0 to 1 and the percentage is cut, not rounded: 0.129 gives 12.9 and
  // shows 12%, and 0.999 shows 99%, so 100% appears only at the full value. The fill keeps the
  // unrounded fraction.
  for (Case c : {Case{1.5f, "100%", 1}, Case{0.129f, "12%", 0.129f}, Case{0.42f, "42%", 0.42f},
                 Case{0.999f, "99%", 0.999f}, Case{-0.3f, "0%", 0}}) {
    d->SetProgress(c.in);
    EXPECT_EQ(d->_progressText->text, c.text) << c.in;
    EXPECT_FLOAT_EQ(d->_progressImg->fillAmount, c.fill) << c.in;
  }
  d->SetProgress(0.5f);
  Frames(2);  // the first frame does not reset what was set right after opening
  EXPECT_EQ(d->_progressText->text, "50%");
}

TEST_F(DialogFramework, DimmingLayerSitsDirectlyBelowTheTopDialog) {
  GameObject* bg = Manager().blackBg();
  EXPECT_FALSE(bg->activeSelf());
  ConfirmDialog* a = ConfirmDialog::ShowNotice("a");
  EXPECT_TRUE(bg->activeSelf());
  EXPECT_EQ(bg->transform()->GetSiblingIndex() + 1, a->transform()->GetSiblingIndex());
  // Later siblings are drawn above earlier ones, so the order is now a, the layer, b, and the
  // first dialog is dimmed along with the rest. When b has closed the layer moves back under a,
  // and with no dialog left it is switched off.
  ConfirmDialog* b = ConfirmDialog::ShowNotice("b");
  EXPECT_EQ(bg->transform()->GetSiblingIndex() + 1, b->transform()->GetSiblingIndex());
  EXPECT_LT(a->transform()->GetSiblingIndex(), bg->transform()->GetSiblingIndex());
  Seconds(0.4f);
  b->Hide();
  Seconds(0.4f);
  EXPECT_EQ(bg->transform()->GetSiblingIndex() + 1, a->transform()->GetSiblingIndex());
  a->Hide();
  Seconds(0.4f);
  EXPECT_FALSE(bg->activeSelf());
}

TEST_F(DialogFramework, EventsComeAtTheEndsOfTheAnimationsInOrder) {
  std::vector<std::string> log;
  Manager().OnEventDialogShow().AddListener([&] { log.push_back("show"); });
  Manager().OnEventDialogBeginHide().AddListener([&] { log.push_back("begin-hide"); });
  // The count is logged inside the event, so "hide:0" shows that the dialog had already left the
  // stack by then.
  Manager().OnEventDialogHide().AddListener([&] { log.push_back("hide:" + std::to_string(Manager().DialogCount())); });
  ConfirmDialog* d = ConfirmDialog::ShowNotice("x");
  d->OnDialogDidShow([&] { log.push_back("did-show"); });
  Seconds(0.2f);
  EXPECT_TRUE(log.empty());
  Seconds(0.2f);
  d->SetResultCallback([&](bool) { log.push_back("result"); });
  d->OnButtonOKTouched();
  // The touch raises this event at once, before another frame has run.
  EXPECT_EQ(log.back(), "begin-hide");
  Seconds(0.4f);
  EXPECT_EQ(log, (std::vector<std::string>{"did-show", "show", "begin-hide", "result", "hide:0"}));
}

TEST_F(DialogFramework, ADialogOpenedFromAResultStacksAboveAndTheOldOneGoes) {
  ConfirmDialog* second = nullptr;
  Ref<ConfirmDialog> first = ConfirmDialog::ShowConfirm("Buy?");
  // The new dialog opens while the first is still stacked, so removing the first afterwards must
  // take out that entry and not whatever is on top.
  first->SetResultCallback([&](bool) { second = ConfirmDialog::ShowNotice("Done"); });
  Seconds(0.4f);
  first->OnButtonYesTouched();
  Seconds(0.4f);
  ASSERT_NE(second, nullptr);
  EXPECT_FALSE(IsAlive(first));
  EXPECT_EQ(Manager().DialogCount(), 1);
  EXPECT_EQ(Manager().Top(), second);
}

TEST_F(DialogFramework, HideAllDialogsRemovesEverythingAtOnceWithoutCallbacks) {
  int calls = 0;
  ConfirmDialog* a = ConfirmDialog::ShowConfirm("a");
  a->SetResultCallback([&](bool) { ++calls; });
  a->OnDialogDidHide([&] { ++calls; });
  Manager().ShowLoading("b");
  // Stops in the middle of the opening animation, so the wait after HideAllDialogs shows that no
  // callback from an interrupted animation arrives late.
  Seconds(0.1f);
  flow.HideAllDialogs();
  EXPECT_EQ(Manager().DialogCount(), 0);
  EXPECT_FALSE(Manager().IsShowLoading());
  EXPECT_FALSE(Manager().blackBg()->activeSelf());
  Seconds(0.5f);
  EXPECT_EQ(calls, 0);
}

TEST_F(DialogFramework, DialogsOpenAndCloseWhileTheGameIsPaused) {
  // Scaled time stands still from here, so the animations have to run on unscaled time. TearDown
  // sets the scale back to 1.
  Time::setTimeScale(0);
  Ref<ConfirmDialog> d = ConfirmDialog::ShowNotice("Paused");
  Seconds(0.4f);
  EXPECT_FLOAT_EQ(d->transform()->localScale().x, 1);
  d->OnButtonOKTouched();
  Seconds(0.4f);
  EXPECT_FALSE(IsAlive(d));
}

TEST_F(DialogFramework, ButtonColoursAndTexts) {
  ConfirmDialog* d = ConfirmDialog::ShowConfirm("Colours");
  d->SetRightButtonColor(ConfirmDialog::ButtonColor::YELLOW);
  d->SetLeftButtonColor(static_cast<ConfirmDialog::ButtonColor>(7));
  d->SetRightButtonText("BUY");
  d->SetLeftButtonText("LATER");
  Rgba yes = d->_buttonYes->GetComponent<Image>()->color;
  EXPECT_NEAR(yes.r, 1, 1e-6);
  EXPECT_NEAR(yes.g, 1, 1e-6);
  EXPECT_NEAR(yes.b, 160 / 255.0f, 1e-6);
  Rgba no = d->_buttonNo->GetComponent<Image>()->color;
  // Four channels of at most 1 can add up to 4 only as opaque white, which is what the cast value
  // 7 gives.
  EXPECT_EQ(no.r + no.g + no.b + no.a, 4);
  EXPECT_EQ(d->_buttonYes->GetComponentInChildren<Text>()->text, "BUY");
  EXPECT_EQ(d->_buttonNo->GetComponentInChildren<Text>()->text, "LATER");
}

TEST_F(DialogFramework, NoticeThroughTheSceneFlowReportsItsCloseOnceWhicheverWayItCloses) {
  // The back key closes a dialog without a result, so this callback has to follow the close itself
  // and not the OK button. The counter starts anew for each way of closing.
  for (bool byBack : {false, true}) {
    int hidden = 0;
    ASSERT_TRUE(flow.ShowNotice("Level error! Please try again later!", [&] { ++hidden; }));
    // The cast is unchecked and relies on the flow's notice being a ConfirmDialog on top of the
    // stack.
    auto* d = static_cast<ConfirmDialog*>(Manager().Top());
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->Message(), "Level error! Please try again later!");
    Seconds(0.4f);
    if (byBack) PressBack();
    else Tap(d->_buttonOK);
    Seconds(0.4f);
    EXPECT_EQ(hidden, 1) << (byBack ? "back key" : "OK");
  }
}

TEST_F(DialogFramework, AMissingTemplateCreatesNothing) {
  // Nothing needs restoring, because SetUp registers the templates again for each test.
  Templates::Clear();
  EXPECT_EQ(ConfirmDialog::ShowNotice("x"), nullptr);
  EXPECT_EQ(ProgressDialog::ShowDialog(), nullptr);
  EXPECT_EQ(Manager().DialogCount(), 0);
}

}  // namespace
}  // namespace umb

namespace umb {
namespace {

// A window laid out for the 16:9 reference screen shows whole on a narrower one: on a 4:3 screen a dialog wider
// than the canvas opens smaller, with a margin to both sides, and one that fits opens at its own size.
TEST_F(DialogFramework, ADialogWiderThanTheScreenOpensSmallerAndWhole) {
  // The screen size is static and outlives the test, so it is put back at the end.
  const Vec2 saved = Canvas::screenSize();
  Canvas::SetScreenSize({1024, 768});
  ConfirmDialog* notice = ConfirmDialog::ShowNotice("fits");
  Frames(30);
  EXPECT_FLOAT_EQ(notice->transform()->localScale().x, 1.0f);
  ConfirmDialog* wide = ConfirmDialog::ShowNotice("too wide");
  wide->GetComponent<RectTransform>()->sizeDelta = {1180, 690};  // the achievements panel's size
  // The size was changed after opening, so Show runs again to fit the dialog to it.
  wide->Show();
  Frames(30);
  UiRect screen = wide->GetComponentInParent<Canvas>()->rootRect();
  float scale = wide->transform()->localScale().x;
  EXPECT_LT(scale, 1.0f);
  // Together the two bounds hold the scaled width within half a unit of the canvas width less 16
  // on each side. On a canvas 1024 units wide that would leave 992, a scale of about 0.84.
  EXPECT_LE(1180 * scale, screen.w - 2 * 16 + 0.5f);
  EXPECT_GT(1180 * scale, screen.w - 2 * 16 - 0.5f) << "no smaller than it needs to be";
  Canvas::SetScreenSize(saved);
}

}  // namespace
}  // namespace umb
