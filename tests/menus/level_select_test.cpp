/*
 * Drives the level select screen through a headless engine, with real touches, keys and page
 * turns. Most tests write progress to the store, open the scene so that it reads that state, then
 * act and step frames until the fades and page turns have run. Levels and areas count from 0 here:
 * levels 0 to 99 lie on six pages, while the names on the buttons and the stored best times count
 * from 1. Checks read the live widgets, the store, the started fade, the top dialog and the
 * recorded analytics.
 */
#include <string>

#include "core/game_config.h"
#include "economy/ad_manager.h"
#include "menu_fixture.h"
#include "platform/ui/graphic.h"
#include "platform/ui/page_view.h"
#include "platform/ui/toggle.h"
#include "menus/level_button.h"
#include "menus/level_button_group.h"
#include "menus/level_select_controller.h"
#include "menus/page_toggle.h"

namespace umb::test {
namespace {

// The lookups search the loaded scene on every call, so a test can open the scene again without
// holding pointers into the old one.
class LevelSelectTest : public MenuFixture {
 protected:
  // A test that moved the ad manager's clock must not leave it pointing at its own stack.
  void TearDown() override {
    // The test framework runs TearDown even when an ASSERT ended the body early, so the clock is
    // put back on that path too.
    AdManager::SetClock(nullptr);
    AdManager::ResetForTests();
    MenuFixture::TearDown();
  }
  LevelSelectController* Select() { return FindObjectOfType<LevelSelectController>(); }
  // Finds a button by its zero-based level on whichever page holds it, so Button(99) works while
  // the first page is in view. Null when no button carries that number.
  LevelButton* Button(int level) {
    for (LevelButton* b : FindObjectsOfType<LevelButton>(true))
      if (b->levelNumber == level) return b;
    return nullptr;
  }
  // Matches on the dot's own area index, not on its place in the list.
  PageToggle* Dot(int area) {
    for (PageToggle* d : Select()->_dotToggles)
      if (d->GetAreaIndex() == area) return d;
    return nullptr;
  }
  // Opacity of the lock overlay, 0 to 1. The fade changes it while the object stays active, so
  // tests check it apart from activeSelf().
  float OverlayAlpha() { return Select()->_lockContainer->GetComponent<Graphic>()->color.a; }
};

// Five columns, rows filled from the top left, the whole grid centred on the origin. Button 12 of
// 20 is in column 2, the middle one, so x = 0, and in row 2 of 4, so y = (1.5 - 2) * 112 = -56.
// With 10 buttons there are two rows, so the top one sits at 0.5 * 112 = 56.
TEST_F(LevelSelectTest, GridPlacesTwentyAsFourRowsOfFiveAndTenAsTwoRows) {
  const Vec2 s{150, 112};
  struct Case {
    int n, i;
    Vec2 expected;
  } cases[] = {
      {20, 0, {-300, 168}}, {20, 4, {300, 168}}, {20, 5, {-300, 56}}, {20, 12, {0, -56}}, {20, 19, {300, -168}},
      {10, 0, {-300, 56}},  {10, 4, {300, 56}},  {10, 5, {-300, -56}}, {10, 9, {300, -56}},
  };
  for (const Case& c : cases) {
    Vec2 p = LevelButtonGroup::GridPosition(c.i, c.n, s);
    EXPECT_FLOAT_EQ(p.x, c.expected.x) << c.n << " levels, button " << c.i;
    EXPECT_FLOAT_EQ(p.y, c.expected.y) << c.n << " levels, button " << c.i;
  }

  Open(GameConfig::SCENE_LEVEL_SELECT);
  ASSERT_EQ(Select()->_pages.size(), 6u);
  EXPECT_EQ(Select()->_pages[0]->buttons().size(), 20u);
  EXPECT_EQ(Select()->_pages[4]->buttons().size(), 10u);
  // Four pages of 20 and one of 10 come before the last page, so it starts at level 90.
  EXPECT_EQ(Select()->_pages[5]->buttons().front()->levelNumber, 90);
  // The last page holds ten levels, so its final button must sit where slot 9 of 10 does in the
  // table above.
  Vec2 last = Select()->_pages[5]->buttons().back()->GetComponent<RectTransform>()->anchoredPosition;
  EXPECT_FLOAT_EQ(last.x, 300);
  EXPECT_FLOAT_EQ(last.y, -56);
}

TEST_F(LevelSelectTest, ButtonStatesFollowTheStore) {
  UserDefault::unlockLevel(1);
  // The time is stored under the one-based number, so key 2 belongs to button 1. The fraction is
  // dropped: 75.9 s shows as 01:15.
  UserDefault::setTimeByLevel(2, 75.9f);  // level 1 done in 1:15
  UserDefault::unlockArea(1);             // level 20 not unlocked: the first of its area opens anyway
  Open(GameConfig::SCENE_LEVEL_SELECT);

  struct Case {
    int level;
    bool locked;
    const char* name;
    const char* time;
  } cases[] = {
      {0, false, "01", "--:--"},   // the very first level, never stored as unlocked
      {1, false, "02", "01:15"},   // done
      {2, true, nullptr, nullptr}, // not reached
      {20, false, "21", "--:--"},  // first level of an unlocked area
      {21, true, nullptr, nullptr},
      {40, true, nullptr, nullptr}, // first level of a locked area stays locked
  };
  for (const Case& c : cases) {
    LevelButton* b = Button(c.level);
    ASSERT_NE(b, nullptr) << c.level;
    EXPECT_EQ(b->IsShownLocked(), c.locked) << c.level;
    EXPECT_EQ(b->levelName->gameObject()->activeSelf(), !c.locked) << c.level;
    // A null name or time marks a locked case, whose labels are not compared.
    if (c.name) {
      EXPECT_EQ(b->levelName->text, c.name) << c.level;
    }
    if (c.time) {
      EXPECT_EQ(b->timeLbl->text, c.time) << c.level;
    }
  }
  // Neither level was unlocked by this test, yet both read as open: the first level of an open
  // area needs no entry of its own. Level 40 shows that the area must be open for that.
  EXPECT_TRUE(UserDefault::isLevelUnlocked(0));
  EXPECT_TRUE(UserDefault::isLevelUnlocked(20));
  EXPECT_FALSE(UserDefault::isLevelUnlocked(40));
}

TEST_F(LevelSelectTest, ALevelBeyondTheLastHidesItsButton) {
  Open(GameConfig::SCENE_LEVEL_SELECT);
  LevelButton* b = Button(99);
  ASSERT_NE(b, nullptr);
  EXPECT_TRUE(b->gameObject()->activeSelf());
  // The new number alone is not what this test relies on: the status update that follows it hides
  // the button, as 99 is the last level.
  b->SetLevelNumber(100);
  b->UpdateLevelStatus();
  EXPECT_FALSE(b->gameObject()->activeSelf());
  EXPECT_EQ(LevelButton::FormatBestTime(0), "--:--");
  // Seconds are cut, not rounded, so 3599.9 does not become 60:00. Minutes run past 59 with no
  // hours field: 6000 / 60 = 100.
  EXPECT_EQ(LevelButton::FormatBestTime(3599.9f), "59:59");
  EXPECT_EQ(LevelButton::FormatBestTime(6000), "100:00");
}

TEST_F(LevelSelectTest, ALockedLevelOnlyClicksAndAnOpenOneStartsIt) {
  Open(GameConfig::SCENE_LEVEL_SELECT);
  // Silences earlier effects, so that a click heard after the tap comes from the tap itself.
  StopEffects();
  Tap(Button(3)->gameObject());
  EXPECT_TRUE(Playing(SoundType::CLICK));
  // -1 is what a fresh store gives when no level has been chosen, so the tap on the locked button
  // stored nothing.
  EXPECT_EQ(UserDefault::getCurrentLevel(), -1);
  EXPECT_EQ(FadingTo(), "");

  StopEffects();
  Tap(Button(0)->gameObject());
  EXPECT_TRUE(Playing(SoundType::CLICK));
  EXPECT_EQ(UserDefault::getCurrentLevel(), 0);
  EXPECT_EQ(FadingTo(), GameConfig::SCENE_LEVEL);
  // Closes the store and opens it again from the same folder, so the value read next comes from
  // the file.
  Restart();
  EXPECT_EQ(UserDefault::getCurrentLevel(), 0) << "the choice is on disk before the level loads";
}

TEST_F(LevelSelectTest, OpensOnTheAreaOfTheCurrentLevel) {
  struct Case {
    int current;
    int page;
    // Level 45 falls in area 2 (40 to 59) and 95 in area 5 (90 to 99). Values outside 0 to 99,
    // such as -1 and 100, fall back to the first page.
    const char* title;
  } cases[] = {{-1, 0, "UMBRAFEN"}, {45, 2, "HARDER"}, {95, 5, "DOOR"}, {100, 0, "UMBRAFEN"}, {-100, 0, "UMBRAFEN"}};
  for (const Case& c : cases) {
    // Set before the scene opens, because the page is chosen on opening.
    UserDefault::setCurrentLevel(c.current);
    Open(GameConfig::SCENE_LEVEL_SELECT);
    EXPECT_EQ(Select()->CurrentPage(), c.page) << c.current;
    EXPECT_EQ(Select()->_titleText->text, c.title) << c.current;
    EXPECT_TRUE(Dot(c.page)->toggle()->isOn()) << c.current;
  }
  EXPECT_EQ(sink->screens.back(), "level_select_scene");
}

TEST_F(LevelSelectTest, LockOverlayFadesInOntoALockedAreaAndOutOntoAnOpenOne) {
  UserDefault::unlockArea(2);
  Open(GameConfig::SCENE_LEVEL_SELECT);
  GameObject* overlay = Select()->_lockContainer;
  EXPECT_FALSE(overlay->activeSelf());

  Select()->_pageView->GoToPage(1);  // locked
  EXPECT_TRUE(overlay->activeSelf());
  // Six frames are 0.1 s, inside the fade. The bounds are wide so that the test does not depend on
  // the exact curve.
  Frames(6);
  float midway = OverlayAlpha();
  EXPECT_GT(midway, 0.05f);
  EXPECT_LT(midway, 0.9f);
  Seconds(0.3f);
  EXPECT_FLOAT_EQ(OverlayAlpha(), 1);
  EXPECT_EQ(Select()->_titleText->text, "ABADDON");

  Select()->_pageView->GoToPage(2);  // unlocked: fades away, then hides
  Frames(6);
  // The overlay must stay active while it fades out, or it would vanish at once instead of fading.
  EXPECT_TRUE(overlay->activeSelf());
  EXPECT_LT(OverlayAlpha(), 0.95f);
  Seconds(0.3f);
  EXPECT_FALSE(overlay->activeSelf());

  EXPECT_EQ(Select()->_lockHint->text, "Finish the area before it, or open it now.");
  Select()->_pageView->GoToPage(5);  // area 5 opens early by its condition only when that is met
  Seconds(0.4f);
  EXPECT_TRUE(overlay->activeSelf());
  EXPECT_FLOAT_EQ(OverlayAlpha(), 1);
  // The hint counts from 1, so "level 16" is level 15 in the store, the one the page dots test
  // unlocks.
  EXPECT_EQ(Select()->_lockHint->text, "Reach level 16, or open it now.");

  // Turning back onto a locked area while the overlay is still fading away brings it back.
  Select()->_pageView->GoToPage(2);
  // Five frames leave the fade-out unfinished. The half second after the turn back outlasts it, so
  // a hide left over from the old fade would show up as an inactive overlay.
  Frames(5);
  Select()->_pageView->GoToPage(1);
  Seconds(0.5f);
  EXPECT_TRUE(overlay->activeSelf());
  EXPECT_FLOAT_EQ(OverlayAlpha(), 1);
}

TEST_F(LevelSelectTest, PageDotsShowLocksAndTheNewMarkUntilTheAreaIsSeen) {
  UserDefault::unlockArea(1);
  UserDefault::unlockLevel(15);  // area 5's condition is met: its dot shows no lock
  Open(GameConfig::SCENE_LEVEL_SELECT);
  EXPECT_FALSE(Dot(0)->IsLocked());
  EXPECT_FALSE(Dot(1)->IsLocked());
  EXPECT_TRUE(Dot(2)->IsLocked());
  EXPECT_FALSE(Dot(5)->IsLocked());
  EXPECT_FALSE(Dot(0)->newIcon->activeSelf());
  EXPECT_TRUE(Dot(1)->newIcon->activeSelf());
  EXPECT_FALSE(Dot(2)->newIcon->activeSelf()) << "a locked area is not new";

  Select()->_pageView->GoToPage(1);
  Seconds(0.5f);
  EXPECT_FALSE(Dot(1)->newIcon->activeSelf());
  // Seeing the page clears the mark in the store as well as on the dot, so it does not return on
  // the next opening.
  EXPECT_FALSE(UserDefault::IsNewArea(1));
}

TEST_F(LevelSelectTest, TouchingADotTurnsToItsPage) {
  UserDefault::unlockArea(3);
  Open(GameConfig::SCENE_LEVEL_SELECT);
  Tap(Dot(3)->gameObject());
  Seconds(0.5f);
  EXPECT_EQ(Select()->CurrentPage(), 3);
  EXPECT_EQ(Select()->_titleText->text, "DEADZONE");
}

TEST_F(LevelSelectTest, VideoUnlockAsksFirstAndOpensTheAreaInView) {
  AdManager::ResetForTests();
  double now = 5;  // the first video waits out the manager's minimum time
  // The lambda holds `now` by reference, so assigning to it later moves the manager's time without
  // setting a new clock.
  AdManager::SetClock([&now] { return now; });
  Open(GameConfig::SCENE_LEVEL_SELECT);
  Select()->_pageView->GoToPage(1);
  Seconds(0.5f);

  Select()->DoUnlockArea();
  EXPECT_EQ(TopDialogMessage(), "") << "the notice waits a moment";
  Seconds(0.2f);
  EXPECT_EQ(TopDialogMessage(), "Ad is not ready now.\nPlease try again later");
  DialogManager::Instance()->HideAllDialogs();

  // Far past the minimum wait, so the same call now asks for confirmation instead of showing the
  // notice.
  now = 1000;
  Select()->DoUnlockArea();
  Frames(1);
  EXPECT_EQ(TopDialogMessage(), "Watch a video to unlock?");
  // The cast holds because the message just checked is read only from a ConfirmDialog.
  static_cast<ConfirmDialog*>(DialogManager::Instance()->Top())->OnButtonYesTouched();
  Seconds(0.6f);
  EXPECT_TRUE(sink->Has("watch", "result", "start"));
  EXPECT_TRUE(sink->Has("watch", "result", "no_ads")) << "no network is set up in this test";
  EXPECT_FALSE(UserDefault::isAreaUnlocked(1));
  DialogManager::Instance()->HideAllDialogs();

  // Reports a finished video directly, as no network can play one here. The area in view is
  // unlocked, and its overlay, buttons and dot must refresh without the scene being opened again.
  Select()->OnAdCallback(true);
  EXPECT_TRUE(UserDefault::isAreaUnlocked(1));
  EXPECT_FALSE(Select()->_lockContainer->activeSelf());
  EXPECT_FALSE(Button(20)->IsShownLocked());
  EXPECT_FALSE(Dot(1)->IsLocked());
  Seconds(0.2f);
  EXPECT_EQ(TopDialogMessage(), "Area ABADDON is unlocked");
  EXPECT_TRUE(sink->Has("watch", "result", "done"));
}

TEST_F(LevelSelectTest, ArrowsAtTheEdgeOfTheGridTurnThePageAndBackLeaves) {
  UserDefault::unlockArea(1);
  Open(GameConfig::SCENE_LEVEL_SELECT);
  EventSystem* es = EventSystem::current();
  // Button 4 is row 0, column 4. Moving right enters the next page at row 0, column 0, which is
  // level 20.
  es->SetSelected(Button(4)->gameObject(), true);  // right end of the top row
  Frames(1);
  PressKey(KeyCode::RightArrow);
  Seconds(0.5f);
  EXPECT_EQ(Select()->CurrentPage(), 1);
  ASSERT_NE(es->selected(), nullptr);
  EXPECT_EQ(es->selected(), Button(20)->gameObject()) << "the selection comes in on the same row";

  PressKey(KeyCode::RightArrow);  // moves within the grid, no page turn
  Seconds(0.5f);
  EXPECT_EQ(Select()->CurrentPage(), 1);
  EXPECT_EQ(es->selected(), Button(21)->gameObject());

  // Level 25 is 20 + 5, so row 1, column 0 of its page. Moving left lands on row 1, column 4 of
  // the first page: 5 + 4 = 9.
  es->SetSelected(Button(25)->gameObject(), true);  // left end of the second row
  Frames(1);
  PressKey(KeyCode::LeftArrow);
  Seconds(0.5f);
  EXPECT_EQ(Select()->CurrentPage(), 0) << "back to the first area, not onto the back button";
  EXPECT_EQ(es->selected(), Button(9)->gameObject());

  PressBack();
  EXPECT_EQ(FadingTo(), GameConfig::SCENE_MAIN_MENU);
}

}  // namespace
}  // namespace umb::test
