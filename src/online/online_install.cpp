#include "online/online_install.h"

#include "core/flow_services.h"
#include "online/auth_manager.h"
#include "online/function_manager.h"
#include "online/online_level_menu.h"
#include "online/upload_manager.h"
#include "services/analytics/play_services.h"
#include "services/game_center/game_center_helper.h"

namespace umb {

void InstallOnline() {
  OnlineLevelMenu::Register();
  FlowServices::ConnectReadLevelFile([](const std::string& fileName) { return UploadManager::ReadFile(fileName); });
  PlayServices::ConnectCompleteOnlineLevel([](const std::string& levelId, float totalTime, float time, float score) {
    FunctionManager::Instance().CompleteOnlineLevel(levelId, totalTime, time, score, nullptr);
  });
  GameCenterHelper::ConnectUserIdRefresh([](const std::string&) {
    if (AuthManager* auth = AuthManager::Live()) auth->UpdateUserId();
  });
}

}  // namespace umb
