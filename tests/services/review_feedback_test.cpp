/*
 * Tests the review prompt and the two feedback forms on a headless frame loop, with a local server
 * storing the feedback and a recorder in place of the browser. The review tests store a level, run
 * the tracker's check, step frames while the dialog opens and press buttons found by object name.
 * The feedback tests fill in a form, wait for the answer and read the stored rows back. Stored
 * answers and the time scale are global and Top sees just the topmost dialog, so loops that open
 * dialogs also close them before the next pass.
 */
#include <optional>
#include <string>
#include <vector>

#include "core/game_config.h"
#include "platform/browser/system_browser.h"
#include "platform/ui/button.h"
#include "platform/ui/text_field.h"
#include "services/feedback/editor_feedback_dialog.h"
#include "services/feedback/feedback_dialog.h"
#include "services/cloud/user_cloud_helper.h"
#include "services/review/review_dialog.h"
#include "services_fixture.h"
#include "ui/dialogs/confirm_dialog.h"

namespace umb {
namespace {

class ReviewTest : public test::ServicesFixture {
 protected:
  void SetUp() override {
    ServicesFixture::SetUp();
    // The opener captures this fixture, so TearDown has to remove it before the object goes;
    // returning true reports each URL as opened.
    SystemBrowser::SetOpener([this](const std::string& url) {
      opened.push_back(url);
      return true;
    });
  }
  void TearDown() override {
    SystemBrowser::SetOpener(nullptr);
    ServicesFixture::TearDown();
  }
  /// A win that makes `level` current, then the prompt check as the tracker runs it.
  ReviewDialog* WinTo(int level) {
    // The level goes in first because the check takes no argument. Null means that the check said
    // no or that the topmost dialog is not a ReviewDialog.
    UserDefault::setCurrentLevel(level);
    if (!reports.CheckShowReviewDialog()) return nullptr;
    Frames(25);
    return Top<ReviewDialog>();
  }
  // Runs the click handlers directly, without a touch. ASSERT_NE leaves just this helper, so the
  // calling test goes on after a missing button.
  void Close(Button* button) {
    ASSERT_NE(button, nullptr);
    button->onClick.Invoke();
    Frames(25);
  }
  static Button* ButtonOf(Dialog* d, const std::string& name) {
    for (Button* b : d->gameObject()->GetComponentsInChildren<Button>(true))
      if (b->gameObject()->name() == name) return b;
    return nullptr;
  }
  std::vector<std::string> opened;
};

TEST_F(ReviewTest, PromptLevelsFollowStartAndIncrement) {
  struct Case {
    int start, inc;
    std::vector<int> shown, notShown;
  };
  // A prompt level is the start plus a whole number of positive steps: 97 = 7 + 9 * 10 counts,
  // while 16 and 18 miss 17 by one. With a step of -3, level 4 is exactly one step from 7 and must
  // still be refused.
  const Case cases[] = {
      {7, 10, {7, 17, 27, 97}, {0, 6, 8, 16, 18, -100}},
      {4, 12, {4, 16, 28}, {7, 17}},
      {7, 0, {7}, {17, 8}},   // no positive step: only the first prompt
      {7, -3, {7}, {4, 17}},
  };
  for (const Case& c : cases) {
    ReviewDialog::LEVEL_TO_SHOW = c.start;
    ReviewDialog::LEVEL_SHOW_INCREASE = c.inc;
    for (int l : c.shown) EXPECT_TRUE(ReviewDialog::IsPromptLevel(l)) << c.start << "+" << c.inc << " at " << l;
    for (int l : c.notShown) EXPECT_FALSE(ReviewDialog::IsPromptLevel(l)) << c.start << "+" << c.inc << " at " << l;
  }
}

TEST_F(ReviewTest, PromptPausesTheGameUntilItHasClosed) {
  // A scale other than the usual 1 tells restoring the earlier value apart from resetting to 1.
  Time::setTimeScale(0.5f);
  EXPECT_EQ(WinTo(6), nullptr);
  ReviewDialog* d = WinTo(7);
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(Time::timeScale(), 0);
  EXPECT_EQ(CountLines("currentlevel = 7- show level: 7"), 1);
  ASSERT_FALSE(sink->events.empty());
  EXPECT_EQ(sink->events.back().first, "RATE_DIALOG_SHOW");
  Close(ButtonOf(d, "ButtonLater"));
  EXPECT_EQ(Top<ReviewDialog>(), nullptr);
  EXPECT_EQ(Time::timeScale(), 0.5f);
}

TEST_F(ReviewTest, LaterKeepsPromptingNeverAndReviewEndIt) {
  struct Case {
    const char* button;
    bool ends;
  };
  const Case cases[] = {{"ButtonLater", false}, {"ButtonNever", true}, {"ButtonReview", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button);
    // Without this reset the answer stored by ButtonNever would still hold back the prompt in the
    // ButtonReview pass.
    UserDefault::setReviewDone(false);
    UserDefault::setReviewDecline(false);
    UserDefault::setReviewLater(0);
    ReviewDialog* d = WinTo(17);
    ASSERT_NE(d, nullptr);
    d->OnStarTouched(4);
    Close(ButtonOf(d, c.button));
    if (FeedbackDialog* f = Top<FeedbackDialog>()) f->Hide();  // (not opened with five stars)
    Frames(25);
    EXPECT_EQ(WinTo(27) != nullptr, !c.ends);
    if (Dialog* again = Top<ReviewDialog>()) again->Hide();
    Frames(25);
    if (std::string(c.button) == "ButtonLater") {
      EXPECT_EQ(UserDefault::getReviewLater(), 11);
    }
  }
  EXPECT_TRUE(UserDefault::getReviewDone());
  // The rate event carries the button and the stars chosen.
  std::vector<std::string> buttons;
  // Four prompts give three rate events: the second prompt of the ButtonLater pass is closed with
  // Hide, which logs none.
  for (auto& [name, params] : sink->events)
    if (name == "rate") {
      buttons.push_back(params.value("button", ""));
      EXPECT_EQ(params.value("stars", 0), 5);
      EXPECT_EQ(params.value("scene", ""), "dialog_rate");
    }
  std::vector<std::string> want = {"btn_later", "btn_never", "btn_review"};
  EXPECT_EQ(buttons, want);
}

TEST_F(ReviewTest, StarsChooseBetweenTheStorePageAndTheFeedbackForm) {
  struct Case {
    int starIndex;  // -1: none touched
    int feedbackStar;  // 0: the store page opens instead
  };
  // Touch indices start at 0 and stars at 1, so index 3 arrives in the form as 4. Without a touch
  // the form still opens and carries -1, while the fifth star leads to the store.
  const Case cases[] = {{-1, -1}, {0, 1}, {3, 4}, {4, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.starIndex);
    opened.clear();
    ReviewDialog* d = ReviewDialog::ShowDialog();
    ASSERT_NE(d, nullptr);
    Frames(25);
    if (c.starIndex >= 0) d->OnStarTouched(c.starIndex);
    // Stars up to the touched one wear the selected colour, the rest the disabled one.
    for (int i = 0; i < 5; ++i) {
      // With index 3, stars 0 to 3 are selected and star 4 is disabled; with -1 no i qualifies.
      Rgba want = i <= c.starIndex ? d->_selectedColor : d->_disableColor;
      EXPECT_EQ(d->_starButtons[static_cast<size_t>(i)]->colors.normal.r, want.r) << i;
      EXPECT_EQ(d->_starButtons[static_cast<size_t>(i)]->colors.pressed.r, d->_selectedColor.r) << i;
    }
    Close(ButtonOf(d, "ButtonReview"));
    FeedbackDialog* f = Top<FeedbackDialog>();
    if (c.feedbackStar == 0) {
      EXPECT_EQ(f, nullptr);
      EXPECT_EQ(opened, std::vector<std::string>{GameConfig::STORE_URL});
    } else {
      ASSERT_NE(f, nullptr);
      EXPECT_EQ(f->star(), c.feedbackStar);
      EXPECT_TRUE(opened.empty());
      f->OnButtonCloseTouched();
      Frames(25);
    }
  }
}

// --- Feedback ---

class FeedbackTest : public test::ServicesFixture {};

TEST_F(FeedbackTest, BothFormsStoreTheirRecordsWithKeysInOrder) {
  test::Profile p = NewProfile();
  UseInGame(p);
  UserDefault::setCurrentLevel(12);
  FeedbackDialog* f = FeedbackDialog::ShowDialog(3);
  ASSERT_NE(f, nullptr);
  Frames(25);
  EXPECT_FALSE(f->_submitButton->interactable);
  f->_textField->SetText("Level 12 is \"hard\"");
  EXPECT_TRUE(f->_submitButton->interactable);
  f->_textField->SetText("");
  EXPECT_FALSE(f->_submitButton->interactable);
  // The quotes in the text check that it is escaped in the stored JSON.
  f->_textField->SetText("Level 12 is \"hard\"");
  Tap(f->_submitButton->gameObject());
  ASSERT_TRUE(RunUntil([] { return Top<ConfirmDialog>() != nullptr; }));
  EXPECT_EQ(Top<ConfirmDialog>()->Message(), "Thanks for your feedback!");
  Frames(25);
  EXPECT_FALSE(DialogManager::Instance()->IsShowLoading());
  Top<ConfirmDialog>()->OnButtonOKTouched();
  Frames(25);
  EXPECT_EQ(Top<FeedbackDialog>(), nullptr);

  EditorFeedbackDialog* e = EditorFeedbackDialog::Show(DialogManager::GetOrCreate());
  ASSERT_NE(e, nullptr);
  Frames(25);
  e->_inputFeedback->SetText("x");
  EXPECT_TRUE(e->_btnSubmit->interactable);
  e->_inputFeedback->SetText("More tiles please");
  Tap(e->_btnSubmit->gameObject());
  ASSERT_TRUE(RunUntil([] { return Top<ConfirmDialog>() != nullptr; }));
  EXPECT_EQ(Top<ConfirmDialog>()->Message(), "Thanks for your feedback!");
  EXPECT_EQ(Top<EditorFeedbackDialog>(), nullptr) << "the notice follows the closed form";

  auto rows = FeedbackRows();
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0][0], "feedback");
  // Compared as text, not as parsed JSON, so the key order counts too; 12 comes from
  // setCurrentLevel and 3 from ShowDialog.
  EXPECT_EQ(rows[0][2], R"({"level":12,"star":3,"review":"Level 12 is \"hard\""})");
  EXPECT_EQ(rows[1][0], "editor_feedbacks");
  EXPECT_EQ(rows[1][2], R"({"msg":"More tiles please"})");
  // Keyed by the local date-time text: "Y-M-D h:m:s:ms".
  for (auto& r : rows) EXPECT_EQ(std::count(r[1].begin(), r[1].end(), ':'), 3) << r[1];

  std::vector<std::string> names;
  for (auto& [name, params] : sink->events)
    if (name == "show_feedback_dialog" || name == "button") names.push_back(name + ":" + params.value("button", ""));
  // A missing button parameter becomes an empty string, hence the bare colon. The editor form adds
  // no event of either name.
  std::vector<std::string> want = {"show_feedback_dialog:", "button:btn_submit"};
  EXPECT_EQ(names, want);
}

TEST_F(FeedbackTest, WithoutAServerSubmittingFailsAtOnceAndStoresNothing) {
  test::Profile offline = NewProfile("http://127.0.0.1:1");
  UseInGame(offline);
  // Optional, so that no answer yet differs from the answer false.
  std::optional<bool> result;
  UserCloudHelper::SubmitFeedback(R"({"msg":"hello"})", [&](bool ok) { result = ok; }, "editor_feedbacks");
  // Checked before a frame runs: the loading sign has to appear within the call itself.
  EXPECT_TRUE(DialogManager::Instance()->IsShowLoading());
  ASSERT_TRUE(RunUntil([&] { return result.has_value(); }));
  EXPECT_EQ(result, false);
  EXPECT_EQ(CountLines("Feedback: server not reachable"), 1);
  Frames(25);
  EXPECT_FALSE(DialogManager::Instance()->IsShowLoading());

  FeedbackDialog* f = FeedbackDialog::ShowDialog(2);
  ASSERT_NE(f, nullptr);
  Frames(25);
  f->_textField->SetText("cannot send");
  f->OnButtonSubmitTouched();
  ASSERT_TRUE(RunUntil([] { return Top<ConfirmDialog>() != nullptr; }));
  EXPECT_EQ(Top<ConfirmDialog>()->Message(), "Failed to send your feedback.");
  // The fixture's own server is still running and its table is read here, so neither submission
  // may have reached it.
  EXPECT_TRUE(FeedbackRows().empty());
}

}  // namespace
}  // namespace umb
