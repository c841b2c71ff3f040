/*
 * Chooses which network plays a rewarded video and keeps videos apart in time. initAds builds the
 * adapters and orders them by the configured priority; showRewardAds plays the first ready one,
 * whose result returns through OnAdResult. That runs the requester's handler, restarts the wait
 * and permits the next preload. The time of the last video is stored, so the wait carries over a
 * restart, and update must be called repeatedly because preloading begins only near the end of the
 * wait.
 */
#include "economy/ad_manager.h"

#include <chrono>

#include "core/time_helper.h"
#include "economy/ad_network_a_helper.h"
#include "economy/ad_network_b_helper.h"
#include "economy/ad_network_c_helper.h"
#include "persistence/user_default.h"
#include "platform/log/debug.h"

namespace umb {

namespace {
std::function<double()> g_clock;
std::unique_ptr<AdManager>& Slot() {
  static std::unique_ptr<AdManager> instance;
  return instance;
}
}  // namespace

AdManager& AdManager::getInstance() {
  auto& slot = Slot();
  if (!slot) slot.reset(new AdManager());
  return *slot;
}

void AdManager::ResetForTests() { Slot().reset(); }

void AdManager::SetClock(std::function<double()> clock) { g_clock = std::move(clock); }

double AdManager::Now() {
  if (g_clock) return g_clock();
  return TimeHelper::getSeconds(std::chrono::system_clock::now());
}

AdManager::AdManager() : lastShowAdTime(UserDefault::getLastShowAdsTime()) {}

void AdManager::initAds(const std::string& configJson) {
  Debug::LogDebug("AdManager:initAds: " + configJson);
  config = AdsConfigParser::Parse(configJson);
  auto a = std::make_shared<AdNetworkAHelper>();
  auto b = std::make_shared<AdNetworkBHelper>();
  auto c = std::make_shared<AdNetworkCHelper>();
  a->initAds(config.network_a);
  b->initAds(config.network_b);
  c->initAds(config.network_c);
  _all = {a, b, c};
  for (auto& n : _all) n->setAdResultCallback([this](bool ret) { OnAdResult(ret); });
  adsList.clear();
  // Names must match exactly, spaces included. Empty or unknown parts are skipped, a repeated name
  // is added again, and a network left out of the list is not asked for videos.
  std::size_t start = 0;
  while (start <= config.priority.size()) {
    std::size_t comma = config.priority.find(',', start);
    if (comma == std::string::npos) comma = config.priority.size();
    std::string part = config.priority.substr(start, comma - start);
    for (auto& n : _all)
      if (!part.empty() && n->getName() == part) {
        adsList.push_back(n);
        break;
      }
    start = comma + 1;
  }
  update();
  Debug::LogDebug("AdManager:init end");
  initialized = true;
}

bool AdManager::canShowRewardAds() {
  if (!initialized) return false;
  if (Now() - lastShowAdTime < currentMinTimeShow) return false;
  if (adsList.empty()) return false;
  for (auto& n : adsList)
    if (n->canShowRewardedVideo()) return true;
  return false;
}

// Does not look at the waiting time; canShowRewardAds is where that is checked.
void AdManager::showRewardAds() {
  if (!initialized) return;
  for (auto& n : adsList)
    if (n->canShowRewardedVideo()) {
      n->showRewardedVideo();
      return;
    }
}

void AdManager::OnAdResult(bool ret) {
  // A copy runs: the requester clears the slot from inside its handler.
  if (auto requester = _rewardAdCallback) requester(ret);
  lastShowAdTime = Now();
  UserDefault::setLastShowAdsTime(lastShowAdTime);
  didCallPreloadAds = false;
  // A failed or unfinished video gets its own wait, longer than the preload time so that loading
  // can start within it: with a preload time of 5 it is 1 + 7.5 = 8.5 s.
  currentMinTimeShow = ret ? static_cast<float>(config.min_time_show) : 1.0f + config.preload_ad_time * 1.5f;
  update();
}

void AdManager::update() {
  if (!initialized || didCallPreloadAds) return;
  // With a wait of 15 and a preload time of 5, loading starts once more than 10 s have passed. The
  // flag then holds back further preloads until a result arrives.
  if (currentMinTimeShow - (Now() - lastShowAdTime) < config.preload_ad_time) {
    Debug::LogDebug("now preload ads");
    for (auto& n : adsList) n->preloadAds();
    didCallPreloadAds = true;
  }
}

float AdManager::getRemainTime() {
  double remain = currentMinTimeShow - (Now() - lastShowAdTime);
  return remain > 0 ? static_cast<float>(remain) : 0.0f;
}

}  // namespace umb
