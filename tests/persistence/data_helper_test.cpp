#include "persistence/data_helper.h"

#include <gtest/gtest.h>

#include "persistence/progress_fixture.h"

namespace umb {
namespace {

using DataHelperTest = test::ProgressFixture;
using U = UserDefault;

std::map<std::string, std::string> Snapshot() {
  std::map<std::string, std::string> out;
  for (auto& key : U::Store().Keys()) {
    auto e = U::Store().GetEntry(key);
    std::string v = std::visit([](auto& x) {
      if constexpr (std::is_same_v<std::decay_t<decltype(x)>, std::string>) return "s:" + x;
      else return "n:" + std::to_string(x);
    }, e->value);
    out[key] = v + "|" + e->check.value_or("-");
  }
  return out;
}

TEST_F(DataHelperTest, OldSaveIsConvertedOnceAndASecondRunChangesNothing) {
  // An old save: played up to level index 3, the first three levels timed.
  U::setCurrentLevel(3);
  for (int n = 1; n <= 3; ++n) U::setTimeByLevel(n, 20.0f + n);

  DataHelper::Instance().convertOldData();
  EXPECT_EQ(U::getNewSystemCheck(), 1);
  EXPECT_EQ(U::getUnlockNewCheck(), 1);
  EXPECT_EQ(U::GetString(U::KEY_UNLOCK_LEVEL, "", true), "111");
  EXPECT_EQ(U::getReviewLater(), 11);
  EXPECT_TRUE(U::getVersionCheckFlag(DataHelper::VERSION_CHECK_NEW_REVIEW));
  EXPECT_TRUE(U::getVersionCheckFlag(DataHelper::VERSION_CHECK_NEW_LEVEL_SYSTEM));
  for (int l = 0; l <= 3; ++l) EXPECT_TRUE(U::isLevelUnlocked(l)) << l;
  EXPECT_FALSE(U::isLevelUnlocked(4));
  // Two levels open ahead (the default allowance): the first unfinished one (3) and the next (4).
  EXPECT_EQ(U::getCurrentMaxLevel(), 4);

  auto before = Snapshot();
  U::setCurrentLevel(3);  // what the game would do in between: nothing that re-arms a step
  DataHelper::Instance().convertOldData();
  EXPECT_EQ(Snapshot(), before);
  Restart();
  EXPECT_EQ(Snapshot(), before);
}

TEST_F(DataHelperTest, FreshInstallConversion) {
  DataHelper::Instance().convertOldData();
  EXPECT_EQ(U::getCurrentMaxLevel(), 0);
  EXPECT_TRUE(U::isLevelUnlocked(0));
  EXPECT_FALSE(U::isLevelUnlocked(1));
  EXPECT_EQ(U::getCurrentArea(), 0);
}

TEST_F(DataHelperTest, AllLevelsCompletedRaisesTheMaximumPastTheLastLevel) {
  U::setCurrentLevel(99);
  for (int n = 1; n <= 99; ++n) U::setTimeByLevel(n, 10.0f);
  U::setLevelCompleted(99, 1);
  U::setUnlockLevelCount(3);
  U::setNewSystemCheck(1);
  U::setCurrentMaxLevel(99);
  DataHelper::Instance().convertOldData();
  // Walk reaches index 99 with the whole allowance of 3 left: maximum = 99 + (3 - 1) + 2.
  EXPECT_EQ(U::getCurrentMaxLevel(), 103);
  EXPECT_TRUE(U::isLevelUnlocked(99));
}

}  // namespace
}  // namespace umb
