/*
 * Carries settings from the backend to the code that uses them. Start leads through fetch and
 * activation to Apply, and a missing backend or failed fetch goes straight to Apply, so the
 * consumers are set up in those cases too. Apply also starts the loop that keeps AdManager's
 * preload check running.
 */
#include "economy/data_manager.h"

#include <map>
#include <string>

#include "economy/ad_manager.h"
#include "economy/ads_config.h"
#include "economy/shop_manager.h"
#include "platform/ads/unit_video_client.h"
#include "platform/backend/backend.h"
#include "platform/engine/game_object.h"
#include "platform/log/debug.h"
#include "services/review/review_dialog.h"

namespace umb {

namespace {
constexpr const char* kAdsConfig = "ads_config";
constexpr const char* kShopConfig = "shop_config";
constexpr const char* kReviewStart = "review_show_start";
constexpr const char* kReviewInc = "review_show_inc";

// Keeps the low 32 bits and does not clamp: 4294967303 becomes 7.
int Narrow(std::int64_t v) { return static_cast<int>(static_cast<std::int32_t>(v)); }
}  // namespace

DataManager* DataManager::Create(Backend* backend) {
  GameObject* go = GameObject::Create("DataManager");
  DontDestroyOnLoad(go);
  auto* manager = go->AddComponent<DataManager>();
  // Assigned after AddComponent returns, so anything run inside that call still sees null.
  manager->_backend = backend;
  return manager;
}

void DataManager::Awake() {
  // The first manager stays the shared one; a later one does not replace it, and OnDestroy clears
  // the pointer only for its owner.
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
  if (!_backend) {
    Debug::Log("DataManager: no backend; the built-in defaults apply");
    return;
  }
  _backend->SetConfigDefaults({{kAdsConfig, AdsConfigParser::DefaultJson()},
                                                 {kShopConfig, ShopManager::ShopConfig::DefaultJson()},
                                                 {kReviewStart, "7"},
                                                 {kReviewInc, "10"}});
}

void DataManager::FetchConfig() {
  if (!_backend) {
    OnFetchComplete(false);
    return;
  }
  // The answer may come after this object is destroyed; the Ref then gives null and the answer is
  // ignored.
  _backend->FetchConfig([self = Ref(this)](bool ok) {
    if (DataManager* manager = self.Get()) manager->OnFetchComplete(ok);
  });
}

void DataManager::OnFetchComplete(bool fetched) {
  if (!fetched || !_backend) {
    Apply();
    return;
  }
  // Applied once activation has finished, so that the values fetched now are the ones handed out.
  _backend->ActivateConfig([self = Ref(this)](bool) {
    if (DataManager* manager = self.Get()) manager->Apply();
  });
}

void DataManager::Apply() {
  // An empty string counts as a missing value and takes the built-in text.
  auto text = [&](const char* key, const std::string& fallback) {
    std::string v = _backend ? _backend->GetConfigString(key) : std::string();
    return v.empty() ? fallback : v;
  };
  std::string ads = text(kAdsConfig, AdsConfigParser::DefaultJson());
  AdManager::getInstance().initAds(ads);
  // Follows initAds because update does nothing until the ad manager is initialised. Each call of
  // Apply starts one more endless loop.
  StartCoroutine(Schedule());
  AdsConfigParser parsed = AdsConfigParser::Parse(ads);
  // AdNetworkAHelper initialises this client only when a reward id is present as well; this covers
  // an app id on its own.
  if (!parsed.network_a.app_id.empty()) UnitVideoClient::Initialize(parsed.network_a.app_id);
  ShopManager::getInstance().initialize(text(kShopConfig, ShopManager::ShopConfig::DefaultJson()));
  // Without a backend the review timing keeps the values ReviewDialog already has.
  if (_backend) {
    ReviewDialog::LEVEL_TO_SHOW = Narrow(_backend->GetConfigInt(kReviewStart));
    ReviewDialog::LEVEL_SHOW_INCREASE = Narrow(_backend->GetConfigInt(kReviewInc));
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
