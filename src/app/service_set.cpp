#include "app/service_set.h"

#include "app/backend_analytics_sink.h"
#include "editor/levels/editor_online_part.h"
#include "menus/menu_cloud_services.h"
#include "menus/menu_editor_look.h"
#include "online/auth_manager.h"
#include "online/function_manager.h"
#include "online/online_play_boards.h"
#include "online/online_play_runs.h"
#include "online/upload_manager.h"
#include "play/run_recorder.h"
#include "play/ui/win_level_dialog.h"
#include "services/analytics/analytics_helper.h"
#include "services/game_center/game_center_play_services.h"
#include "services/game_center/sign_in_listener.h"
#include "shop/shop_purchases.h"
#include "ui/dialogs/dialog_flow_services.h"

namespace umb {

namespace {

// The dialogs' part of the flow, with the analytics scene and the level files of the online client added.
class GameFlowServices : public DialogFlowServices {
 public:
  bool ReportAnalyticsScene(const std::string& scene) override {
    AnalyticsHelper::Instance().SetScene(scene);
    return true;
  }
  // Own and downloaded levels are files in the profile folder; a name that could leave it reads as missing.
  std::optional<std::string> ReadLevelFile(const std::string& fileName) override {
    return UploadManager::ReadFile(fileName);
  }
};

// The game services' part of the trackers' reports, with the in-level win dialog and the online report added.
class GamePlayServices : public GameCenterPlayServices {
 public:
  bool ShowWinDialog(const WinInfo& w) override {
    WinLevelDialog::ShowDialog(w.attemptCount, w.totalPlayTime, w.winTime, w.score, w.difficulty);
    return true;
  }
  bool CompleteOnlineLevel(const std::string& levelId, float totalTime, float time, float score) override {
    // The winning run goes with the completion; the server puts it on the level's board once it has seen it win.
    std::optional<RecordedRun> run;
    if (RunRecorder* recorder = RunRecorder::instance) run = recorder->RunSoFar();
    FunctionManager::Instance().CompleteOnlineLevel(levelId, totalTime, time, score, nullptr, run ? &*run : nullptr);
    return true;
  }
};

// A new user id from the platform sign-in: the online sign-in manager takes it over.
class OnlineUserIdRefresh : public SignInListener {
 public:
  void OnUserIdRefreshed(const std::string&) override {
    if (AuthManager* auth = AuthManager::Live()) auth->UpdateUserId();
  }
};

}  // namespace

ServiceSet BuildServiceSet(std::shared_ptr<Backend> backend, std::shared_ptr<GameServices> gameServices) {
  ServiceSet set;
  if (backend) set.analytics = std::make_shared<BackendAnalyticsSink>(backend);
  set.backend = std::move(backend);
  set.gameServices = std::move(gameServices);
  set.flow = std::make_unique<GameFlowServices>();
  set.play = std::make_unique<GamePlayServices>();
  set.purchases = std::make_unique<ShopPurchases>();
  set.boards = std::make_unique<OnlinePlayBoards>();
  set.runs = std::make_unique<OnlinePlayRuns>();
  set.editorLook = std::make_unique<MenuEditorLook>();
  set.editorOnline = std::make_unique<EditorOnlinePart>();
  set.cloudSave = std::make_unique<MenuCloudServices>();
  set.signIn = std::make_unique<OnlineUserIdRefresh>();
  return set;
}

}  // namespace umb
