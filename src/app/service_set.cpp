#include "app/service_set.h"

#include "app/backend_analytics_sink.h"
#include "platform/files/data_folder.h"
#include "play/ui/win_level_dialog.h"
#include "services/analytics/analytics_helper.h"
#include "services/game_center/game_center_play_services.h"
#include "shop/shop_purchases.h"
#include "ui/dialogs/dialog_flow_services.h"

namespace umb {

namespace {

// The dialogs' part of the flow, with the analytics scene and the profile's level files added.
class GameFlowServices : public DialogFlowServices {
 public:
  bool ReportAnalyticsScene(const std::string& scene) override {
    AnalyticsHelper::Instance().SetScene(scene);
    return true;
  }
  // Levels made in the editor are files in the profile folder; a name that could leave it reads as missing.
  std::optional<std::string> ReadLevelFile(const std::string& fileName) override {
    return DataFolder::Profile().Read(fileName).value_or(std::string());
  }
};

// The game services' part of the trackers' reports, with the in-level win dialog added.
class GamePlayServices : public GameCenterPlayServices {
 public:
  bool ShowWinDialog(const WinInfo& w) override {
    WinLevelDialog::ShowDialog(w.attemptCount, w.totalPlayTime, w.winTime, w.score, w.difficulty);
    return true;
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
  return set;
}

}  // namespace umb
