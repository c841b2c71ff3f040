/*
 * Forwards the cloud save's sign-in questions to GameCenterHelper and keeps no state of its own,
 * so both share one sign-in.
 */
#include "services/game_center/game_center_cloud_services.h"

#include "platform/services/game_services.h"
#include "services/game_center/game_center_helper.h"

namespace umb {

bool GameCenterCloudServices::IsSignedIn() const { return GameCenterHelper::IsLoggedIn(); }

void GameCenterCloudServices::SignIn(std::function<void(bool)> done) { GameCenterHelper::Login(std::move(done)); }

std::string GameCenterCloudServices::PlayerId() const {
  GameServices* gs = GameCenterHelper::Services();
  // Without services or a sign-in the id is empty.
  return gs && gs->IsSignedIn() ? gs->PlayerId() : std::string();
}

}  // namespace umb
