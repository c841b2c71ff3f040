/*
 * Starts the merge of finished levels and raises its flag before any asynchronous step, so a
 * trigger during a pending silent sign-in returns at once.
 */
#include "online/completed_level_sync.h"

#include <string>

#include "online/auth_manager.h"
#include "online/function_manager.h"
#include "persistence/user_default.h"

namespace umb {

namespace {
void Sync() {
  // The callback runs only after a successful answer.
  FunctionManager::Instance().SyncCompletedOnlineLevels(
      [](const std::string& merged) { UserDefault::SetCompletedOnlineLevelString(merged); });
}
}  // namespace

void CompletedLevelSync::TrySyncCompletedLevels() {
  if (synced) return;
  synced = true;
  AuthManager& auth = AuthManager::Instance();
  if (auth.LoggedIn()) {
    Sync();
    return;
  }
  auth.LoginSiliently([](bool ok) {
    if (ok)
      Sync();
    else
      synced = false;
  });
}

}  // namespace umb
