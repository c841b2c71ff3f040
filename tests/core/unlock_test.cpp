/*
 * Checks what progress opens (the next level, the areas, the level editor) and how a score is
 * added up. The tests write progress through UserDefault, call the shared SceneManager or
 * GlobalDataManager or the static ScoreHelper, and compare what is stored or returned. Level
 * indices run from 0 to 99. Calls within a test build on the progress left by earlier ones, so
 * their order matters.
 */
#include <gtest/gtest.h>

#include "core/engine_fixture.h"
#include "core/global_data_manager.h"
#include "core/scene_manager.h"
#include "core/score_helper.h"

namespace umb {
namespace {

using UnlockTest = test::EngineFixture;
using U = UserDefault;
constexpr const char* kNotice = "* New area is unlocked!";

TEST_F(UnlockTest, AreaOfLevel) {
  // The cases sit on both sides of the borders: areas 0 to 3 span twenty levels each, 4 and 5 ten
  // each, and an index outside 0 to 99 falls back to area 0.
  const std::pair<int, int> cases[] = {{-5, 0}, {0, 0}, {19, 0}, {20, 1}, {79, 3}, {80, 4}, {89, 4},
                                       {90, 5}, {99, 5}, {100, 0}};
  for (auto [level, area] : cases) EXPECT_EQ(SceneManager::GetAreaIndexByLevel(level), area) << level;
}

TEST_F(UnlockTest, ChainAcrossTheLastTwoAreas) {
  auto& sm = SceneManager::Instance();
  U::unlockArea(5);  // keep the early-opening rule out of this test
  U::setCurrentLevel(88);
  sm.unlockNextLevel();
  EXPECT_EQ(U::getCurrentLevel(), 89);
  EXPECT_EQ(U::getCurrentArea(), 4);
  sm.unlockNextLevel();
  EXPECT_EQ(U::getCurrentLevel(), 90);
  EXPECT_EQ(U::getCurrentArea(), 5);
  EXPECT_TRUE(U::isLevelUnlocked(90));

  U::setCurrentLevel(98);
  // Area 0 does not match level 98, so reading 5 afterwards shows that the area is worked out from
  // the new level.
  U::setCurrentArea(0);
  sm.unlockNextLevel();
  EXPECT_EQ(U::getCurrentLevel(), 99);
  EXPECT_EQ(U::getCurrentArea(), 5);
  EXPECT_TRUE(U::isLevelUnlocked(99));

  // After the last level, the lowest level still locked comes next.
  sm.unlockNextLevel();
  EXPECT_EQ(U::getCurrentLevel(), 0);
  EXPECT_EQ(U::getCurrentArea(), 0);
  EXPECT_TRUE(U::isLevelUnlocked(0));
  U::setCurrentLevel(99);
  sm.unlockNextLevel();
  EXPECT_EQ(U::getCurrentLevel(), 1);
}

TEST_F(UnlockTest, AllLevelsOpenAfterTheLastStoresTheEnd) {
  // With no level left locked there is nothing to fall back to, and 100, one past the last index,
  // is stored.
  for (int l = 0; l < 100; ++l) U::unlockLevel(l);
  U::setCurrentLevel(99);
  SceneManager::Instance().unlockNextLevel();
  EXPECT_EQ(U::getCurrentLevel(), 100);
}

TEST_F(UnlockTest, DoorAreaOpensAtLevelFifteenOnce) {
  auto& sm = SceneManager::Instance();
  U::setCurrentLevel(13);
  sm.unlockNextLevel();  // 14
  EXPECT_FALSE(U::isAreaUnlocked(5));
  EXPECT_EQ(CountLines(kNotice), 0);
  sm.unlockNextLevel();  // 15
  EXPECT_TRUE(U::isAreaUnlocked(5));
  EXPECT_TRUE(U::isLevelUnlocked(90));
  EXPECT_FALSE(U::isLevelUnlocked(91));
  EXPECT_FALSE(U::isAreaUnlocked(1));
  EXPECT_EQ(U::getCurrentArea(), 0);
  // These steps go on to level 25 with area 5 already open, so the notice must not come again.
  for (int i = 0; i < 10; ++i) sm.unlockNextLevel();
  EXPECT_EQ(CountLines(kNotice), 1);

  std::vector<std::string> toasts;
  flow.toast = [&](const std::string& m) { toasts.push_back(m); };
  // Locking the area again lets the rule fire once more; level 40 shows that it also holds past
  // 15.
  U::setAreaUnlock(5, false);
  sm.CheckUnlockAreaByCondition(40);
  EXPECT_EQ(toasts, std::vector<std::string>{kNotice});
}

TEST_F(UnlockTest, EditorOrOnlinePlayHasNoNextLevel) {
  U::setCurrentLevel(-100);
  SceneManager::Instance().unlockNextLevel();
  EXPECT_EQ(U::getCurrentLevel(), -100);
  EXPECT_FALSE(U::isLevelUnlocked(-99));
}

TEST_F(UnlockTest, EditorUnlocksWhenTheFirstTwentyLevelsHaveTimes) {
  auto& data = GlobalDataManager::Instance();
  data.Initialize();
  for (int n = 1; n <= 19; ++n) U::setTimeByLevel(n, 0.11f);
  EXPECT_FALSE(data.IsLevelEditorUnlocked());
  U::setTimeByLevel(20, 0.1f);  // 0.1 s or less counts as no time
  EXPECT_FALSE(data.IsLevelEditorUnlocked());
  U::setTimeByLevel(20, 0.11f);
  EXPECT_TRUE(data.IsLevelEditorUnlocked());
  U::setTimeByLevel(1, 0);
  EXPECT_FALSE(data.IsLevelEditorUnlocked());

  U::SetBool(U::KEY_FORCE_OPEN_LEVEL_EDITOR, true, false);
  data.Initialize();
  EXPECT_TRUE(data.IsLevelEditorUnlocked());
  U::SetBool(U::KEY_FORCE_OPEN_LEVEL_EDITOR, false, false);
  data.Initialize();
}

// The results fit (300 - time) + 100 + level * factor, where factor is (2001 - attempts) / 1000,
// or 1 when that is not positive: 1 attempt gives 10 * 2 = 20, 2000 attempts give 10 * 0.001 =
// 0.01.
TEST_F(UnlockTest, LevelScore) {
  EXPECT_FLOAT_EQ(ScoreHelper::calcScore(50, 2001, 10), 250 + 100 + 10);   // factor 1 instead of 0
  EXPECT_FLOAT_EQ(ScoreHelper::calcScore(50, 5000, 10), 250 + 100 + 10);   // factor 1 instead of negative
  EXPECT_FLOAT_EQ(ScoreHelper::calcScore(50, 2000, 10), 250 + 100 + 0.01f);
  EXPECT_FLOAT_EQ(ScoreHelper::calcScore(50, 1, 10), 250 + 100 + 20);

  U::setTimeByLevel(3, 40);
  U::setLevelAttemptCount(3, 2001);
  EXPECT_EQ(ScoreHelper::calcScoreByLevel(3), 0);  // locked
  U::unlockLevel(3);
  EXPECT_FLOAT_EQ(ScoreHelper::calcScoreByLevel(3), 260 + 100 + 3);
  U::unlockLevel(4);
  EXPECT_EQ(ScoreHelper::calcScoreByLevel(4), 0);  // no time under number 4
  // Level 3 already scores 363 here, but it counts only once the current level has reached it.
  U::setCurrentLevel(2);
  EXPECT_EQ(ScoreHelper::calcGameScore(), 0);
  U::setCurrentLevel(3);
  EXPECT_FLOAT_EQ(ScoreHelper::calcGameScore(), 363);
}

}  // namespace
}  // namespace umb
