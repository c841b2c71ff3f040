/*
 * Drives the sign-in, leaderboard, achievements, review and feedback dialogs, draws them with a
 * headless renderer and checks both their contents and single pixels. Answers from the server
 * arrive while frames run, so the tests wait with RunUntil until a dialog is loaded or idle and
 * then step more frames before drawing. PixelAt reads what the last Shot drew, so a Shot has to
 * come before each pixel check. Dialogs use whichever profile UseInGame installed last.
 */
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "platform/render/renderer2d.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "platform/ui/text_field.h"
#include "platform/ui/ui_renderer.h"
#include "services/game_center/achievements_dialog.h"
#include "services/game_center/game_center_helper.h"
#include "services/game_center/leaderboard_dialog.h"
#include "services/game_center/sign_in_dialog.h"
#include "services/review/review_dialog.h"
#include "services/feedback/editor_feedback_dialog.h"
#include "services/feedback/feedback_dialog.h"
#include "services_fixture.h"
#include "support/artefacts.h"

namespace umb {
namespace {

using test::ArtefactPath;

using GC = GameCenterHelper;

/// Three players on one server; the game is the third, signed in through its own sign-in window.
class ServiceScreensTest : public test::ServicesFixture {
 protected:
  void SetUp() override {
    ServicesFixture::SetUp();
    try {
      RenderOptions o;
      o.headless = true;
      renderer = Renderer2D::Create(o);
    } catch (const std::exception& e) {
      // The skip returns from SetUp and the test body does not run, but TearDown still does;
      // resetting the empty renderer there has no effect.
      GTEST_SKIP() << "no software renderer: " << e.what();
    }
    Canvas::SetScreenSize({1280, 720});
  }
  void TearDown() override {
    renderer.reset();
    ServicesFixture::TearDown();
  }
  /// Draws the interface as the frame shows it and keeps the picture.
  void Shot(const std::string& name) {
    // Layout comes first so that text set since the last frame is in place when the picture is
    // drawn.
    EventSystem::LayoutAll();
    renderer->BeginFrame({0, 0, 0, 1});
    UiRenderer::DrawAll(*renderer);
    std::string error;
    EXPECT_TRUE(renderer->SaveScreenshot(ArtefactPath(name), &error)) << error;
  }
  // The position is a fraction of the element's screen bounds: for an element at x = 100 that is
  // 200 wide, fx = 0.15 reads column 130. Fractions from 0 to just below 1 stay inside the
  // element.
  Rgba PixelAt(GameObject* element, float fx = 0.5f, float fy = 0.5f) {
    auto r = element->GetComponent<RectTransform>()->ScreenBounds();
    return renderer->ReadPixel(static_cast<int>(r.x + r.w * fx), static_cast<int>(r.y + r.h * fy));
  }
  void Submit(SignInDialog* d, SignInDialog::Mode mode, const std::string& name, const std::string& password) {
    d->SetMode(mode);
    d->_nameField->SetText(name);
    d->_passwordField->SetText(password);
    Tap(d->_submitButton->gameObject());
    // The result is dropped because a refusal also ends the busy state; the caller checks which
    // outcome it got.
    RunUntil([d] { return !d->isBusy(); });
    Frames(2);
  }
  void Board(test::Profile& p, long long score, long long level) {
    // The callbacks write to these locals, so the function waits for both answers. Whether a score
    // was accepted is ignored here and shows up later in the rankings.
    bool a = false, b = false;
    p.services->SubmitScore(GC::LEADERBOARD_BEST_SCORE, score, [&](bool) { a = true; });
    p.services->SubmitScore(GC::LEADERBOARD_BEST_LEVEL, level, [&](bool) { b = true; });
    RunUntil([&] { return a && b; });
  }

  std::unique_ptr<Renderer2D> renderer;
};

TEST_F(ServiceScreensTest, SignInLeaderboardAndAchievementsOfThreePlayers) {
  test::Profile aurora = NewProfile(), brim = NewProfile(), game = NewProfile();
  ASSERT_TRUE(CreatePlayer(aurora, "Aurora"));
  ASSERT_TRUE(CreatePlayer(brim, "Brim"));
  // The game's own 4410 and level 11 lie between Aurora's and Brim's values on both boards, so the
  // player comes second on each.
  Board(aurora, 5120, 14);
  Board(brim, 3870, 9);
  UseInGame(game);
  UserDefault::setCurrentLevel(11);
  UserDefault::setJumpCount(150);
  UserDefault::setHitWallCount(40);
  UserDefault::setDeadCount(70);

  // Sign-in: the first try picks a taken name.
  GC::Login(nullptr);
  Frames(25);
  SignInDialog* signIn = Top<SignInDialog>();
  ASSERT_NE(signIn, nullptr);
  Submit(signIn, SignInDialog::Mode::Create, "Aurora", "secret12");
  ASSERT_EQ(signIn->Message(), "That name is already taken.\nChoose another one, or sign in if it is yours.");
  Shot("services_sign_in.png");
  EXPECT_GT(PixelAt(signIn->_submitButton->gameObject(), 0.15f, 0.5f).b, 0.6f);  // the cyan SIGN IN / CREATE
  // The refused name leaves the window open, so the same dialog takes the second try; success
  // closes it.
  Submit(signIn, SignInDialog::Mode::Create, "Cinder", "secret12");
  ASSERT_TRUE(RunUntil([] { return GC::IsLoggedIn() && Top<SignInDialog>() == nullptr; }));

  GC::reportScore(4410);
  GC::reportLevel(11);
  GC::reportCacheAchievements();
  GC::reportDeadCountAchievement(false);
  // The report calls give no callback to wait on, so a read through the same profile marks the
  // point where they are done.
  Settle(*game.services);

  GC::showLeaderboard();
  LeaderboardDialog* board = Top<LeaderboardDialog>();
  ASSERT_NE(board, nullptr);
  ASSERT_TRUE(RunUntil([board] { return board->isLoaded(); }));
  Frames(25);
  ASSERT_EQ(board->entries().size(), 3u);
  EXPECT_EQ(board->entries()[0].name, "Aurora");
  EXPECT_EQ(board->entries()[1].name, "Cinder");
  EXPECT_EQ(board->entries()[2].name, "Brim");
  EXPECT_EQ(board->OwnText(), "You: rank #2   best score 4410");
  Shot("services_leaderboard.png");
  // The player's own row glows amber, the others stay cool.
  Rgba own = PixelAt(board->_rows[1].name->gameObject(), 0.02f, 0.5f);
  Rgba other = PixelAt(board->_rows[0].object, 0.02f, 0.5f);
  EXPECT_GT(own.r, other.r + 0.03f);
  board->SetBoard(LeaderboardDialog::Board::BestLevel);
  // RunUntil tests its condition before the first frame, so this wait relies on isLoaded no longer
  // speaking for the score board once SetBoard returns.
  ASSERT_TRUE(RunUntil([board] { return board->isLoaded(); }));
  EXPECT_EQ(board->entries()[1].value, 11);
  EXPECT_EQ(board->OwnText(), "You: rank #2   best level 11");
  Shot("services_leaderboard_level.png");
  board->OnButtonCloseTouched();
  Frames(25);

  GC::showAchievements();
  AchievementsDialog* ach = Top<AchievementsDialog>();
  ASSERT_NE(ach, nullptr);
  ASSERT_TRUE(RunUntil([ach] { return ach->isLoaded(); }));
  Frames(25);
  // Levels 1, 2, 5, 10, JUMP100 and DEAD50 are done; JUMP200 is three quarters on its way.
  EXPECT_EQ(ach->UnlockedCount(), 6);
  EXPECT_TRUE(ach->IsUnlocked(14));
  // 150 jumps out of 200 make 0.75.
  EXPECT_FLOAT_EQ(ach->Progress(15), 0.75f);
  EXPECT_FALSE(ach->IsUnlocked(4));
  Shot("services_achievements.png");
  // If both bars were missing, both colours would be the same default and the comparison below
  // would fail.
  Rgba unlocked = ach->_tiles[0].bar ? PixelAt(ach->_tiles[0].bar->gameObject(), 0.7f, 0.5f) : Rgba{};
  Rgba locked = ach->_tiles[24].bar ? PixelAt(ach->_tiles[24].bar->gameObject(), 0.7f, 0.5f) : Rgba{};
  EXPECT_GT(unlocked.r, locked.r + 0.2f) << "a full gold bar against an empty track";
}

TEST_F(ServiceScreensTest, ReviewPromptAndFeedbackForm) {
  ReviewDialog* review = ReviewDialog::ShowDialog();
  ASSERT_NE(review, nullptr);
  Frames(25);
  review->OnStarTouched(2);
  Frames(10);
  Shot("services_review.png");
  Rgba lit = PixelAt(review->_starButtons[0]->gameObject(), 0.5f, 0.55f);
  Rgba dim = PixelAt(review->_starButtons[4]->gameObject(), 0.5f, 0.55f);
  EXPECT_GT(lit.r, 0.8f);
  EXPECT_LT(lit.b, 0.3f);
  EXPECT_GT(dim.b, 0.5f);
  // Index 2 is the third star, so this leads to the feedback form. Five stars would go to
  // SystemBrowser, for which this class installs no opener.
  review->OnReviewButtonTouched();
  Frames(25);
  FeedbackDialog* feedback = Top<FeedbackDialog>();
  ASSERT_NE(feedback, nullptr);
  feedback->_textField->SetText("The jump in level 8 feels too long");
  Frames(25);
  Shot("services_feedback.png");
  // A text longer than the box keeps its end in view and nothing of it outside the box.
  feedback->_textField->SetText("The jump in level 8 feels too long, and the spikes after the second door come too soon");
  Frames(2);
  Shot("services_feedback_long.png");
  auto box = feedback->_textField->GetComponent<RectTransform>()->ScreenBounds();
  // With the end of the text in view, its start runs off to the left, so a spill would show on
  // this side. The point lies 6 pixels outside the box at half its height, and a low channel sum
  // means that it is still dark.
  Rgba outside = renderer->ReadPixel(static_cast<int>(box.x) - 6, static_cast<int>(box.y + box.h / 2));
  EXPECT_LT(outside.r + outside.g + outside.b, 0.5f);
}

TEST_F(ServiceScreensTest, WithoutAServerTheScreensSaySoInsteadOfShowingEmptyBoards) {
  test::Profile offline = NewProfile("http://127.0.0.1:1");
  UseInGame(offline);
  LeaderboardDialog* board = LeaderboardDialog::ShowDialog();
  ASSERT_NE(board, nullptr);
  // Loaded means that the request has ended, not that it succeeded; the status text tells the two
  // apart.
  ASSERT_TRUE(RunUntil([board] { return board->isLoaded(); }));
  Frames(25);
  EXPECT_EQ(board->StatusText(), "Cannot reach the game server.\nCheck your connection and try again.");
  EXPECT_EQ(board->OwnText(), "");
  Shot("services_leaderboard_offline.png");
  board->OnButtonCloseTouched();
  Frames(25);

  AchievementsDialog* ach = AchievementsDialog::ShowDialog();
  ASSERT_NE(ach, nullptr);
  Frames(25);
  ASSERT_TRUE(RunUntil([ach] { return ach->isLoaded(); }));
  EXPECT_EQ(ach->StatusText(), "Cannot reach the game server. Check your connection.");
  ach->OnButtonCloseTouched();
  Frames(25);

  // An empty board on a reachable server is just empty.
  test::Profile online = NewProfile();
  UseInGame(online);
  // The dialog is opened again after the switch to the new profile. No score was submitted to this
  // test's server, so the board is reachable but has no entries.
  board = LeaderboardDialog::ShowDialog();
  ASSERT_TRUE(RunUntil([board] { return board->isLoaded(); }));
  EXPECT_EQ(board->StatusText(), "No scores on this board yet.\nWin a level to be the first!");
  board->OnButtonCloseTouched();
  Frames(25);

  EditorFeedbackDialog* e = EditorFeedbackDialog::Show(DialogManager::GetOrCreate());
  ASSERT_NE(e, nullptr);
  Frames(25);
  // The form is drawn but not submitted, and it stays open until TearDown resets the world.
  e->_inputFeedback->SetText("A copy tool for whole rooms");
  Frames(2);
  Shot("services_editor_feedback.png");
}

}  // namespace
}  // namespace umb
