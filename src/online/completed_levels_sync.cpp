/*
 * Merges finished levels under a flag set before the sign-in, so calls made while it is pending
 * start no second merge.
 */
#include "online/completed_levels_sync.h"

#include <string>

#include "online/auth_manager.h"
#include "online/function_manager.h"
#include "persistence/user_default.h"

namespace umb {

void CompletedLevelsSync::Sync() {
  FunctionManager::Instance().SyncCompletedOnlineLevels(
      [](const std::string& merged) { UserDefault::SetCompletedOnlineLevelString(merged); });
}

void CompletedLevelsSync::TrySync() {
  if (_synced) return;
  _synced = true;
  AuthManager& auth = AuthManager::Instance();
  if (auth.LoggedIn()) {
    Sync();
    return;
  }
  // In this method only a failed sign-in clears the flag.
  auth.LoginSiliently([](bool ok) {
    if (ok) Sync();
    else _synced = false;  // the next visit tries again
  });
}

}  // namespace umb
