/*
 * Stands in when no game services are connected: the player counts as signed out, and SignIn calls
 * a non-empty done with false before it returns, so a waiting caller still gets its answer.
 */
#include "services/cloud/cloud_save_services.h"

#include "platform/log/debug.h"

namespace umb {

bool CloudSaveServices::IsSignedIn() const { return false; }

void CloudSaveServices::SignIn(std::function<void(bool)> done) {
  Debug::Log("Cloud: sign-in not connected");
  if (done) done(false);
}

std::string CloudSaveServices::PlayerId() const { return {}; }

void CloudSaveServices::TrySyncCompletedLevels() { Debug::Log("Cloud: level sync not connected"); }

void CloudSaveServices::TryUpdateEditorButton() {}

OwnLevelsCopy* CloudSaveServices::OwnLevels() { return nullptr; }

}  // namespace umb
