#include "economy/data_manager.h"

#include <map>
#include <string>

#include "economy/ad_manager.h"
#include "economy/ads_config.h"
#include "economy/shop_manager.h"
#include "platform/ads/unit_video_client.h"
#include "platform/backend/backend.h"
#include "platform/engine/game_object.h"
#include "platform/locator/platform_services.h"
#include "platform/log/debug.h"
#include "services/review/review_dialog.h"

namespace umb {

namespace {
constexpr const char* kAdsConfig = "ads_config";
constexpr const char* kShopConfig = "shop_config";
constexpr const char* kReviewStart = "review_show_start";
constexpr const char* kReviewInc = "review_show_inc";

int Narrow(std::int64_t v) { return static_cast<int>(static_cast<std::int32_t>(v)); }
}  // namespace

DataManager* DataManager::Create() {
  GameObject* go = GameObject::Create("DataManager");
  DontDestroyOnLoad(go);
  return go->AddComponent<DataManager>();
}

void DataManager::Awake() {
  if (!_instance) _instance = this;
}

void DataManager::OnDestroy() {
  if (_instance == this) _instance = nullptr;
}

void DataManager::Start() {
  InitConfigDefaults();
  FetchConfig();
}

void DataManager::InitConfigDefaults() {
  if (!PlatformServices::HasBackend()) {
    Debug::Log("DataManager: no backend; the built-in defaults apply");
    return;
  }
  PlatformServices::backend().SetConfigDefaults({{kAdsConfig, AdsConfigParser::DefaultJson()},
                                                 {kShopConfig, ShopManager::ShopConfig::DefaultJson()},
                                                 {kReviewStart, "7"},
                                                 {kReviewInc, "10"}});
}

void DataManager::FetchConfig() {
  if (!PlatformServices::HasBackend()) {
    OnFetchComplete(false);
    return;
  }
  PlatformServices::backend().FetchConfig([this, self = gameObject()](bool ok) {
    if (IsAlive(self)) OnFetchComplete(ok);
  });
}

void DataManager::OnFetchComplete(bool fetched) {
  if (!fetched || !PlatformServices::HasBackend()) {
    Apply();
    return;
  }
  // Applied once activation has finished, so that the values fetched now are the ones handed out.
  PlatformServices::backend().ActivateConfig([this, self = gameObject()](bool) {
    if (IsAlive(self)) Apply();
  });
}

void DataManager::Apply() {
  bool backend = PlatformServices::HasBackend();
  auto text = [&](const char* key, const std::string& fallback) {
    std::string v = backend ? PlatformServices::backend().GetConfigString(key) : std::string();
    return v.empty() ? fallback : v;
  };
  std::string ads = text(kAdsConfig, AdsConfigParser::DefaultJson());
  AdManager::getInstance().initAds(ads);
  StartCoroutine(Schedule());
  AdsConfigParser parsed = AdsConfigParser::Parse(ads);
  if (!parsed.network_a.app_id.empty()) UnitVideoClient::Initialize(parsed.network_a.app_id);
  ShopManager::getInstance().initialize(text(kShopConfig, ShopManager::ShopConfig::DefaultJson()));
  if (backend) {
    ReviewDialog::LEVEL_TO_SHOW = Narrow(PlatformServices::backend().GetConfigInt(kReviewStart));
    ReviewDialog::LEVEL_SHOW_INCREASE = Narrow(PlatformServices::backend().GetConfigInt(kReviewInc));
  }
  _applied = true;
}

Routine DataManager::Schedule() {
  // Real time: the preload check goes on while a dialog pauses the game.
  for (;;) {
    UpdateSchedule();
    co_await WaitForSecondsRealtime{kScheduleSeconds};
  }
}

void DataManager::UpdateSchedule() { AdManager::getInstance().update(); }

}  // namespace umb
