#pragma once
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

#include "economy/ad_manager.h"
#include "economy/shop_manager.h"
#include "persistence/user_default.h"
#include "platform/ads/placement_video_client.h"
#include "platform/ads/rewarded_video_network.h"
#include "platform/ads/unit_video_client.h"
#include "platform/ads/video_presenter.h"
#include "platform_files/temp_dir.h"
#include "play/ui/play_purchases.h"
#include "services/analytics/analytics_helper.h"
#include "ui/dialogs/confirm_dialog.h"
#include "ui/dialogs/dialog_manager.h"
#include "shop/shop_purchases.h"
#include "ui_dialogs/dialog_test_env.h"

namespace umb::test {

/// Plays videos to the end or closes them early, as the test says.
class ScriptedPresenter : public VideoPresenter {
 public:
  void Present(float, std::function<void(bool)> done) override { _done = std::move(done); }
  bool presenting() const override { return static_cast<bool>(_done); }
  void End(bool watched) {
    ASSERT_TRUE(_done) << "no video is showing";
    std::exchange(_done, nullptr)(watched);
  }

 private:
  std::function<void(bool)> _done;
};

/// Every analytics event in order, as "name" or "name:result" with its parameters.
class EventLog : public IAnalyticsSink {
 public:
  std::vector<std::pair<std::string, nlohmann::ordered_json>> events;
  void LogEvent(const std::string& name, const nlohmann::ordered_json& params) override {
    events.emplace_back(name, params);
  }
  void SetCurrentScreen(const std::string&, const std::string&) override {}
  std::vector<std::string> Names() const {
    std::vector<std::string> out;
    for (auto& [n, p] : events) out.push_back(p.contains("result") ? n + ":" + p["result"].get<std::string>() : n);
    return out;
  }
};

/// Dialogs headless, a fresh progress store, the shop installed (`purchases` is what it offers the game) and the
/// economy configured, videos that load at once and end when the test says, a clock the test moves, analytics
/// recorded.
class ShopTestEnv : public DialogTestEnv {
 protected:
  void SetUp() override {
    DialogTestEnv::SetUp();
    ASSERT_TRUE(UserDefault::OpenIn(_dir.path()));
    InstallShop();
    ShopManager::ResetForTests();
    AdManager::ResetForTests();
    UnitVideoClient::Reset();
    PlacementVideoClient::Reset();
    RewardedVideoNetwork::Instance().Reset();
    RewardedVideoNetwork::Instance().Configure({0.0f, 1.0f});
    presenter = std::make_shared<ScriptedPresenter>();
    RewardedVideoNetwork::Instance().SetPresenter(presenter);
    AdManager::SetClock([this] { return now; });
    log = std::make_shared<EventLog>();
    AnalyticsHelper::Instance().ConnectSink(log);
  }
  void TearDown() override {
    DialogTestEnv::TearDown();
    AnalyticsHelper::Instance().ConnectSink(nullptr);
    AdManager::SetClock(nullptr);
    RewardedVideoNetwork::Instance().SetPresenter(nullptr);
    AdManager::ResetForTests();
    ShopManager::ResetForTests();
    UserDefault::Close();
  }
  /// The advertising and shop set-up as a fetch would apply it; videos may be shown at once.
  void Configure(const std::string& shop = ShopManager::ShopConfig::DefaultJson(), int minTimeShow = 0) {
    ShopManager::getInstance().initialize(shop);
    std::string ads = R"({"enabled":true,"min_time_show":)" + std::to_string(minTimeShow) +
                      R"(,"network_a":{"app_id":"a-app","reward_id":"a-unit"},"network_b":{"app_id":"","reward_id":""},)"
                      R"("network_c":{"app_id":"c","reward_id":"c"},"priority":"network_a,network_c","preload_ad_time":5})";
    AdManager::getInstance().initAds(ads);
    now += 20;  // past the wait every run starts with
    AdManager::getInstance().update();
  }
  static DialogManager& Dialogs() { return DialogManager::GetOrCreate(); }
  /// The message of the notice on top of the stack, or "" when the top is no notice.
  static std::string TopNotice() {
    auto* c = dynamic_cast<ConfirmDialog*>(Dialogs().Top());
    return c ? c->Message() : std::string();
  }
  std::vector<std::string> EventNames() const { return log->Names(); }

  double now = 1000;
  std::shared_ptr<ScriptedPresenter> presenter;
  std::shared_ptr<EventLog> log;
  ShopPurchases purchases;

 private:
  TempDir _dir;
};

}  // namespace umb::test
