/*
 * Checks the menu screens around the level select: statistics, main menu, about, ending and area
 * select. Each test prepares the store, opens a scene by name, and then reads labels or sends
 * taps, keys and drags through the fixture. Leaving a screen is judged by the scene a started fade
 * leads to, so the next scene need not load. Since the menu decides what to show as it opens,
 * tests open it again after changing the store.
 */
#include <string>

#include "core/game_config.h"
#include "core/global_data_manager.h"
#include "menu_fixture.h"
#include "menus/menu_controller.h"
#include "menus/page_view_controller.h"
#include "menus/stats_menu_controller.h"

namespace umb::test {
namespace {

// Both lookups return the controller of the scene now loaded, or null when another screen is open.
class ScreensTest : public MenuFixture {
 protected:
  StatsMenuController* Stats() { return FindObjectOfType<StatsMenuController>(); }
  MenuController* Menu() { return FindObjectOfType<MenuController>(); }
};

TEST_F(ScreensTest, StatisticsAtZeroProgressAreAllZeros) {
  Open(GameConfig::SCENE_STATS);
  StatsMenuController* s = Stats();
  EXPECT_EQ(s->levelLabel->text, "0");
  EXPECT_EQ(s->playTimeLabel->text, "00:00:00");
  // With no level finished there is nothing to average over, and both per-level figures must still
  // come out as zero.
  EXPECT_EQ(s->timePerLevelLabel->text, "00:00:00");
  EXPECT_EQ(s->attemptLabel->text, "0");
  EXPECT_EQ(s->attemptPerLevelLabel->text, "0");
  EXPECT_EQ(s->scoreLabel->text, "0");
  EXPECT_EQ(sink->screens.back(), "stats_scene");
}

TEST_F(ScreensTest, StatisticsAddUpTheStoredProgress) {
  UserDefault::setCurrentLevel(2);
  UserDefault::unlockLevel(1);
  UserDefault::unlockLevel(2);
  // 3725.5 s is 3600 + 120 + 5.5, shown as 01:02:05 with the fraction dropped.
  UserDefault::setTotalGameTime(3725.5f);
  UserDefault::setTimeByLevel(1, 30);
  UserDefault::setTimeByLevel(2, 90.9f);
  // Attempts are keyed by the zero-based level, unlike the times above, which are keyed from 1.
  // They sum to 4 + 3 + 1 = 8.
  UserDefault::setTotalAttemptCountByLevel(0, 4);
  UserDefault::setTotalAttemptCountByLevel(1, 3);
  UserDefault::setTotalAttemptCountByLevel(2, 1);
  Open(GameConfig::SCENE_STATS);
  StatsMenuController* s = Stats();
  EXPECT_EQ(s->levelLabel->text, "2");
  EXPECT_EQ(s->playTimeLabel->text, "01:02:05");
  // 120.9 / 2 = 60.45 s, cut to one minute.
  EXPECT_EQ(s->timePerLevelLabel->text, "00:01:00");  // (30 + 90.9) / 2 levels
  EXPECT_EQ(s->attemptLabel->text, "8");
  // 2.67 is cut to 2, not rounded to 3.
  EXPECT_EQ(s->attemptPerLevelLabel->text, "2");  // 8 / 3
  EXPECT_NE(s->scoreLabel->text, "0");

  PressBack();
  EXPECT_EQ(FadingTo(), GameConfig::SCENE_MAIN_MENU);
  EXPECT_TRUE(sink->Has("button", "button", "back"));
}

TEST_F(ScreensTest, MainMenuIgnoresTheBackKeyAndItsButtonsLeadOn) {
  Open(GameConfig::SCENE_MAIN_MENU);
  EXPECT_EQ(sink->screens.back(), "menu_scene");
  PressBack();
  // Gives a wrongly started fade time to appear before the check that there is none.
  Frames(10);
  EXPECT_EQ(FadingTo(), "");
  EXPECT_EQ(Scenes::ActiveName(), GameConfig::SCENE_MAIN_MENU);

  struct Case {
    const char* button;
    std::string_view scene;
    const char* event;
  } cases[] = {{"PlayButton", GameConfig::SCENE_LEVEL_SELECT, "btn_play"},
               {"StatsButton", GameConfig::SCENE_STATS, "btn_stats"},
               {"AboutButton", GameConfig::SCENE_INFO, "btn_about"}};
  for (const Case& c : cases) {
    // The tap before has started a fade, so each case begins from a newly loaded menu.
    Open(GameConfig::SCENE_MAIN_MENU);
    Tap(Find(c.button));
    EXPECT_EQ(FadingTo(), c.scene) << c.button;
    // The sink keeps the events of the whole test, so the cases can be told apart only because
    // their event names differ.
    EXPECT_TRUE(sink->Has("button", "button", c.event)) << c.button;
  }
}

TEST_F(ScreensTest, SoundButtonsSwapAndTheChoiceIsKept) {
  Open(GameConfig::SCENE_MAIN_MENU);
  ASSERT_TRUE(Find("SoundOn"));
  // Just one of the two buttons can be found at a time, and that shows which state is on.
  EXPECT_FALSE(Find("SoundOff"));
  Tap(Find("SoundOn"));
  EXPECT_FALSE(Find("SoundOn"));
  ASSERT_TRUE(Find("SoundOff"));
  // Reopens the store from disk, so the setting read next is the saved one.
  Restart();
  EXPECT_FALSE(AudioManager::getHasSound());
  Open(GameConfig::SCENE_MAIN_MENU);
  Tap(Find("SoundOff"));
  EXPECT_TRUE(AudioManager::getHasSound());
  // Both events are looked for after both taps, so this does not pin down which tap logs which
  // name.
  EXPECT_TRUE(sink->Has("button", "button", "btn_sound_off"));
  EXPECT_TRUE(sink->Has("button", "button", "btn_sound_on"));
}

TEST_F(ScreensTest, EditorButtonStaysLockedWithItsNoticeUntilTwentyLevelsAreDone) {
  Open(GameConfig::SCENE_MAIN_MENU);
  GameObject* locked = Find("EditorLocked");
  ASSERT_NE(locked, nullptr);
  EXPECT_EQ(Find("EditorButton"), nullptr) << "the editor hub is only a placeholder here";
  Tap(locked);
  Frames(2);
  EXPECT_EQ(TopDialogMessage(), "Complete level 20\n to unlock this feature");
  EXPECT_EQ(FadingTo(), "");
  // The menu has been opened but no level is done, so the flag must still be off.
  EXPECT_FALSE(GlobalDataManager::Instance().WasLevelEditorUnlocked);

  DialogManager::Instance()->HideAllDialogs();
  // Times are keyed from 1 to 20. Nineteen levels get 12 s and the last gets 0.1 s, one short of
  // the twenty needed.
  for (int n = 1; n <= 20; ++n) UserDefault::setTimeByLevel(n, n == 20 ? 0.1f : 12);
  Open(GameConfig::SCENE_MAIN_MENU);
  EXPECT_TRUE(Find("EditorLocked")) << "a time of 0.1 s counts as none";
  // Only this value changes before the menu opens again, so level 20 alone tips the result.
  UserDefault::setTimeByLevel(20, 0.2f);
  Open(GameConfig::SCENE_MAIN_MENU);
  EXPECT_FALSE(Find("EditorLocked"));
  EXPECT_TRUE(GlobalDataManager::Instance().WasLevelEditorUnlocked);
}

TEST_F(ScreensTest, AnOldSaveThatHadOpenedTheEditorKeepsItOpen) {
  // Storing false is enough to open the editor, while the fresh store in the test above leaves it
  // locked: what counts is that the old save holds this entry, not that it is true.
  UserDefault::SetBool(UserDefault::KEY_BADGE_LEVEL_EDITOR_BTN, false, false);
  Open(GameConfig::SCENE_MAIN_MENU);
  EXPECT_TRUE(UserDefault::GetBool(UserDefault::KEY_FORCE_OPEN_LEVEL_EDITOR, false, false));
  // Records that the check has run. The second half of the test relies on it staying set.
  EXPECT_TRUE(UserDefault::GetBool(UserDefault::KEY_CHECK_STATUS_LEVEL_EDITOR, false, false));
  EXPECT_TRUE(GlobalDataManager::Instance().IsLevelEditorUnlocked());
  EXPECT_FALSE(Find("EditorLocked"));

  // Checked once only: a later badge change does not force anything.
  UserDefault::SetBool(UserDefault::KEY_FORCE_OPEN_LEVEL_EDITOR, false, false);
  // The badge entry is still stored, but the recorded check stops it from forcing the editor open
  // again, so the lock returns.
  Open(GameConfig::SCENE_MAIN_MENU);
  EXPECT_FALSE(GlobalDataManager::Instance().ForceOpenLevelEditor);
  EXPECT_TRUE(Find("EditorLocked"));
}

TEST_F(ScreensTest, OpeningTheMainMenuConvertsAnOldSave) {
  UserDefault::setCurrentLevel(25);  // an old save: progress by the current level alone
  // Makes sure the current level alone does not count as an unlock, so the checks below can only
  // pass through the conversion.
  ASSERT_FALSE(UserDefault::isLevelUnlocked(25));
  Open(GameConfig::SCENE_MAIN_MENU);
  EXPECT_TRUE(UserDefault::isLevelUnlocked(25));
  // Level 25 lies in area 1, which covers levels 20 to 39, so that area must open with it.
  EXPECT_TRUE(UserDefault::isAreaUnlocked(1));
  EXPECT_TRUE(UserDefault::getVersionCheckFlag(GameConfig::VERSION_CHECK_NEW_LEVEL_SYSTEM));
}

TEST_F(ScreensTest, AboutAndEndingGoBackWithTheKeyUnlessADialogHasIt) {
  Open(GameConfig::SCENE_INFO);
  EXPECT_EQ(sink->screens.back(), "about_scene");
  ConfirmDialog::ShowNotice("hello");
  Frames(1);
  PressBack();
  EXPECT_EQ(FadingTo(), "") << "the key closes the dialog, not the screen";
  // Lets the dialog finish closing, so that the second press reaches the screen.
  Seconds(0.5f);
  PressBack();
  EXPECT_EQ(FadingTo(), GameConfig::SCENE_MAIN_MENU);

  Open(GameConfig::SCENE_GAME_END);
  PressBack();
  EXPECT_EQ(FadingTo(), GameConfig::SCENE_MAIN_MENU);
  EXPECT_TRUE(sink->Has("button", "scene", "end_scene"));

  Open(kSceneAreaSelect);
  // Leaves by the button on the screen, where the two screens above use the key.
  Tap(Find("BackButton"));
  EXPECT_EQ(FadingTo(), GameConfig::SCENE_MAIN_MENU);
}

TEST_F(ScreensTest, AreaRowSnapsToTheCardNearestTheCentreAndEnlargesIt) {
  UserDefault::unlockArea(1);
  Open(kSceneAreaSelect);
  auto* row = FindObjectOfType<PageViewController>();
  ASSERT_NE(row, nullptr);
  EXPECT_EQ(row->buttonCount, 6);
  EXPECT_EQ(row->currentPageIndex, 0);

  // A drag of 1.2 cards to the left, let go: the second card is nearest and the row glides to it.
  EventSystem::LayoutAll();
  auto r = Find("AreaView")->GetComponent<RectTransform>()->ScreenBounds();
  Vec2 from{r.x + r.w / 2, r.y + r.h / 2};
  EventSystem* es = EventSystem::current();
  // The same pointer id, 3, is used for press, moves and release, so they form one gesture.
  es->PointerDown(3, from);
  // Ten moves of 41 pixels with a frame after each add up to 410, about 1.2 times the 340 between
  // cards.
  for (int i = 1; i <= 10; ++i) {
    es->PointerMove(3, {from.x - 41.0f * i, from.y});
    Frames(1);
  }
  EXPECT_TRUE(row->isDragging);
  es->PointerUp(3, {from.x - 410, from.y});
  Seconds(2);
  EXPECT_FALSE(row->isDragging);
  EXPECT_EQ(row->currentPageIndex, 1);
  // One card's width to the left. The tolerance of 2 allows for the glide still settling.
  EXPECT_NEAR(row->panel->anchoredPosition.x, -340, 2);
  EXPECT_GT(row->buttons[1]->transform()->localScale().x, row->buttons[0]->transform()->localScale().x);
  EXPECT_NEAR(row->buttons[1]->transform()->localScale().x, row->centerScale, 0.01f);
  // Card 3 is two places from the centre, far enough to be at the smallest scale.
  EXPECT_NEAR(row->buttons[3]->transform()->localScale().x, row->minScale, 0.01f);
}

}  // namespace
}  // namespace umb::test
