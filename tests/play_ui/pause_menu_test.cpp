/*
 * Checks pausing as a state shared by the pause menu, the dialogs and the time scale. In a normal
 * level the pause button, the back key or the app losing focus sets `isPaused` and stops time. An
 * open dialog stops time as well but does not set the flag, so the cases look at both to tell the
 * two causes apart. The usual path is to start a level of some type, trigger the pause, look at
 * the panels and the clock, then resume or leave.
 */
#include "core/preview_manager.h"
#include "platform/engine/engine.h"
#include "platform/ui/image.h"
#include "play_ui_fixture.h"

namespace umb::test {
namespace {

using PauseMenu = PlayUiFixture;

TEST_F(PauseMenu, PauseButtonSwapsInThePanelAndStopsTimeUntilResume) {
  Start(LevelPlayType::Normal, 2);
  ASSERT_NE(Menu(), nullptr);
  EXPECT_EQ(TextOf(Ui()->levelNameText), "LEVEL 3");
  EXPECT_TRUE(Shown(Ui()->_btnPause));
  EXPECT_FALSE(Shown(Ui()->_editorCloseBtn));
  EXPECT_FALSE(Shown(Panel()));

  Tap(Ui()->_btnPause);
  EXPECT_TRUE(Menu()->isPaused);
  EXPECT_EQ(Time::timeScale(), 0);
  EXPECT_TRUE(Shown(Panel()));
  EXPECT_FALSE(Shown(Ui()));
  EXPECT_EQ(TextOf(Panel()->levelCountText), "LEVEL 3 OF 100");
  EXPECT_TRUE(Shown(Panel()->_btnHome));
  EXPECT_TRUE(Shown(Panel()->_btnLevels));
  EXPECT_FALSE(Shown(Panel()->_btnBack));
  EXPECT_FALSE(Shown(Panel()->_levelIdText));
  // The game clock is the proof that play has stopped: it must not move in 30 frames, and must
  // move again after the resume.
  float frozen = Player()->gameTime;
  Frames(30);
  EXPECT_EQ(Player()->gameTime, frozen);

  Tap(FindAll("BtnResume").front());
  EXPECT_FALSE(Menu()->isPaused);
  EXPECT_EQ(Time::timeScale(), 1);
  EXPECT_FALSE(Shown(Panel()));
  EXPECT_TRUE(Shown(Ui()));
  Frames(30);
  EXPECT_GT(Player()->gameTime, frozen);
  EXPECT_EQ(PauseEvents("show_pause"), 1);
  EXPECT_EQ(PauseEvents("btn_resume"), 1);

  EXPECT_EQ(EventSystem::current()->selected(), nullptr);  // the hidden panel keeps no focus

  // The back key toggles the same way, and the panel's focus is on Resume, so Enter resumes.
  PressBack();
  EXPECT_TRUE(Menu()->isPaused);
  EXPECT_TRUE(Shown(Panel()));
  PressBack();
  EXPECT_FALSE(Menu()->isPaused);
  EXPECT_EQ(Time::timeScale(), 1);
  PressBack();
  ASSERT_TRUE(Menu()->isPaused);
  // Focus has to be back on Resume when the panel opens again, since Return acts on the selected
  // element.
  EXPECT_EQ(EventSystem::current()->selected(), FindAll("BtnResume").front());
  PressKey(KeyCode::Return);
  EXPECT_FALSE(Menu()->isPaused);
  EXPECT_FALSE(Shown(Panel()));
}

TEST_F(PauseMenu, SharedLevelPanelShowsItsIdAndOnlyTheWayBack) {
  Start(LevelPlayType::Online);
  EXPECT_FALSE(Shown(Ui()->levelNameText));
  EXPECT_FALSE(Shown(Ui()->skipButton));
  Tap(Ui()->_btnPause);
  ASSERT_TRUE(Shown(Panel()));
  EXPECT_EQ(TextOf(Panel()->_levelIdText), "ID: lvl42");
  EXPECT_FALSE(Shown(Panel()->levelCountText));
  EXPECT_TRUE(Shown(Panel()->_btnBack));
  EXPECT_FALSE(Shown(Panel()->_btnHome));
  EXPECT_FALSE(Shown(Panel()->_btnLevels));
}

TEST_F(PauseMenu, EditorTestPlayHasACloseButtonAndTheBackKeyFreezesWithoutThePanel) {
  Start(LevelPlayType::Editor);
  ASSERT_NE(Menu(), nullptr);
  EXPECT_FALSE(Shown(Ui()->_btnPause));
  EXPECT_TRUE(Shown(Ui()->_editorCloseBtn));
  EXPECT_FALSE(Shown(Ui()->levelNameText));
  EXPECT_FALSE(Shown(Ui()->skipButton));
  PressBack();
  // In an editor test the back key stops time without a panel, and the interface stays up so that
  // its close button can still be reached.
  EXPECT_EQ(Time::timeScale(), 0);
  EXPECT_TRUE(Shown(Ui()));
  EXPECT_FALSE(Shown(Panel()));
  Frames(10);
  EXPECT_EQ(Time::timeScale(), 0);
  PressBack();
  EXPECT_EQ(Time::timeScale(), 1);
  EXPECT_TRUE(Shown(Ui()));

  Tap(Ui()->_editorCloseBtn);
  Frames(2);
  EXPECT_EQ(Scenes::ActiveName(), "EditorScene1");
}

TEST_F(PauseMenu, PausingUnderADialogKeepsThePanelsUntilTheDialogHasClosed) {
  Start(LevelPlayType::Normal);
  ConfirmDialog::ShowNotice("A notice");
  Seconds(0.4f);
  EXPECT_EQ(Time::timeScale(), 0);
  // The back key closes the notice and pauses the level under it.
  PressBack();
  // The notice is still closing here, so the level is paused but the swap of panels waits. 24
  // frames later no dialog is left and the panel appears; time stays at 0 throughout, held first
  // by the dialog and then by the pause.
  EXPECT_TRUE(Menu()->isPaused);
  EXPECT_EQ(Time::timeScale(), 0);
  EXPECT_TRUE(Shown(Ui()));
  EXPECT_FALSE(Shown(Panel()));
  Seconds(0.4f);
  EXPECT_EQ(DialogManager::Instance()->DialogCount(), 0);
  EXPECT_EQ(Time::timeScale(), 0);
  EXPECT_TRUE(Shown(Panel()));
  EXPECT_FALSE(Shown(Ui()));
}

TEST_F(PauseMenu, LeavingTheAppPausesAndComingBackLeavesThePanelUp) {
  Start(LevelPlayType::Normal);
  Engine::Instance().NotifyApplicationFocus(false);
  EXPECT_TRUE(Menu()->isPaused);
  EXPECT_TRUE(Shown(Panel()));
  // Regaining focus and a further pause and unpause of the app must neither resume the level nor
  // toggle it; resuming is left to the player.
  Engine::Instance().NotifyApplicationFocus(true);
  Engine::Instance().NotifyApplicationPause(true);
  Engine::Instance().NotifyApplicationPause(false);
  Frames(5);
  EXPECT_TRUE(Menu()->isPaused);
  EXPECT_EQ(Time::timeScale(), 0);
  EXPECT_TRUE(Shown(Panel()));

  // With a dialog open the app leaving changes nothing.
  Tap(FindAll("BtnResume").front());
  ConfirmDialog::ShowNotice("A notice");
  Seconds(0.4f);
  Engine::Instance().NotifyApplicationPause(true);
  // The dialog already holds time still. With the flag left false, the level is not paused a
  // second time under it.
  EXPECT_FALSE(Menu()->isPaused);
  EXPECT_FALSE(Shown(Panel()));
}

TEST_F(PauseMenu, TwoStackedDialogsKeepTheLevelPausedUntilBothHaveClosed) {
  Start(LevelPlayType::Normal);
  ConfirmDialog::ShowNotice("First");
  Seconds(0.4f);
  ConfirmDialog::ShowConfirm("Second");
  Seconds(0.4f);
  float frozen = Player()->gameTime;
  // Closes the top dialog, "Second". One dialog is still open, so time must not restart yet.
  CloseNotice();
  EXPECT_EQ(DialogManager::Instance()->DialogCount(), 1);
  EXPECT_EQ(Time::timeScale(), 0);
  EXPECT_EQ(Player()->gameTime, frozen);
  CloseNotice();
  EXPECT_EQ(DialogManager::Instance()->DialogCount(), 0);
  EXPECT_EQ(Time::timeScale(), 1);
  Frames(10);
  EXPECT_GT(Player()->gameTime, frozen);
}

TEST_F(PauseMenu, DeathFlashesTheScreenForATenthOfASecond) {
  LevelSpec spec = FlatLevel();
  spec.spikes = {{{2, 0.3f}, {0.3f, 0.3f}}};
  RegisterLevel(0, spec);
  LoadLevel(0);
  SkipPan();
  Image* flash = Menu()->_blinkImage;
  ASSERT_NE(flash, nullptr);
  EXPECT_EQ(flash->color.a, 0);
  FingerDown();
  float peak = 0;
  ASSERT_TRUE(FramesUntil([&] {
    // Sampled at each poll because the flash is brief and may already be fading by the time the
    // death is seen.
    peak = std::max(peak, flash->color.a);
    return !Player()->isAlive();
  }, 240));
  peak = std::max(peak, flash->color.a);
  EXPECT_GT(peak, 0.7f);
  // A tenth of a second is 6 frames; waiting 9 leaves a margin of 3.
  Seconds(0.15f);
  EXPECT_EQ(flash->color.a, 0);
}

TEST_F(PauseMenu, WaysOutLeaveWithTimeRunningAndReportTheirButton) {
  struct Case {
    LevelPlayType type;
    const char* button;
    const char* scene;
    const char* event;
  };
  const Case cases[] = {
      {LevelPlayType::Normal, "BtnHome", "_00_MenuScene", "btn_home"},
      {LevelPlayType::Normal, "BtnLevels", "Level_zSelect", "btn_level"},
      {LevelPlayType::Normal, "BtnRestart", "Level_Scene", "btn_restart"},
      {LevelPlayType::Online, "BtnBack", "OnlineLevelScene", "btn_back"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button);
    Start(c.type);
    PreviewManager::Instance().PreviewChanceCount = 2;
    Tap(Ui()->_btnPause);
    // Counts loads of the expected scene from here on. The listener is added after Start(), so the
    // level's own load is not counted; for BtnRestart the target is Level_Scene again, where the
    // active scene's name would prove nothing.
    std::int64_t before = 0;
    auto loads = Scenes::sceneLoaded().AddListener([&](const std::string& s) {
      if (s == c.scene) ++before;
    });
    Tap(FindAll(c.button).front());
    EXPECT_EQ(Time::timeScale(), 1);
    EXPECT_TRUE(FramesUntil([&] { return before > 0; }, 240));
    // The listener refers to `before` and `c`, which end with this pass of the loop, so it must be
    // gone by then.
    Scenes::sceneLoaded().RemoveListener(loads);
    EXPECT_EQ(PauseEvents(c.event), 1);
    if (std::string(c.event) == "btn_restart") {
      EXPECT_EQ(PreviewManager::Instance().PreviewChanceCount, 1);
    }
    sink->events.clear();
    // Start() itself writes PlayType just for document levels, so the Online case would otherwise
    // leave its type behind.
    GlobalDataManager::Instance().PlayType = LevelPlayType::Normal;
  }
}

}  // namespace
}  // namespace umb::test
