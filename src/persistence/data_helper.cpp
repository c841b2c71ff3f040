/*
 * Brings a save to the present progress scheme through four steps, each guarded by a stored mark
 * that is set after the step's work, so an interrupted step is repeated on the next call. Their
 * order matters: the last step reads the highest level and the completion marks that the first two
 * write.
 */
#include "persistence/data_helper.h"

#include <algorithm>

#include "persistence/user_default.h"

namespace umb {

DataHelper& DataHelper::Instance() {
  static DataHelper instance;
  return instance;
}

void DataHelper::convertOldData() {
  using U = UserDefault;
  if (U::getNewSystemCheck() == 0) {
    U::setCurrentMaxLevel(std::max(U::getCurrentLevel(), 0));
    U::setNewSystemCheck(1);
  }
  if (U::getUnlockNewCheck() == 0) {
    int maxLevel = U::getCurrentMaxLevel();
    // Times are kept under l + 1, completion marks under l.
    for (int l = 0; l < maxLevel; ++l)
      if (U::getTimeByLevel(l + 1) > 0) U::setLevelCompleted(l, 1);
    U::setUnlockNewCheck(1);
  }
  if (!U::getVersionCheckFlag(VERSION_CHECK_NEW_REVIEW)) {
    U::setReviewLater(11);
    U::setCurrentArea(0);
    U::setVersionCheckFlag(VERSION_CHECK_NEW_REVIEW, true);
  }
  if (U::getVersionCheckFlag(VERSION_CHECK_NEW_LEVEL_SYSTEM)) return;
  UnlockByOldProgress();
  U::setVersionCheckFlag(VERSION_CHECK_NEW_LEVEL_SYSTEM, true);
}

// Old versions let the player open a number of levels ahead of the first unfinished one; turn that allowance
// into explicit unlocks and a matching highest level.
void DataHelper::UnlockByOldProgress() {
  using U = UserDefault;
  for (int l = 0; l <= U::getCurrentMaxLevel(); ++l) {
    U::unlockLevel(l);
    U::unlockArea(l / 20);
  }
  // With levels 0 and 1 completed, the rest unfinished and an allowance of 2, the loop passes
  // level 2, stops at 3 and leaves a highest level of at least 3.
  int allowance = 1;
  if (U::getLevelCompleted(0) != 0 && U::getLevelCompleted(1) != 0) allowance = U::getUnlockLevelCount();
  for (int l = 0;; ++l) {
    if (U::getLevelCompleted(l) == 0) {
      if (l >= U::getCurrentMaxLevel()) U::setCurrentMaxLevel(l);
      if (allowance == 1) break;
      --allowance;
    }
    if (l > 98) {
      for (int j = 0; j < allowance; ++j)
        if (l + j + 2 >= U::getCurrentMaxLevel()) U::setCurrentMaxLevel(l + j + 2);
      break;
    }
  }
}

}  // namespace umb
