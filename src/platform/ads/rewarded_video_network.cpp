/*
 * Keeps a load countdown per unit and hands loaded videos to the presenter. RequestVideo starts a
 * countdown, Update runs it down and marks the unit loaded, and Show uses up that load, so a unit
 * must be requested again before its next showing.
 */
#include "platform/ads/rewarded_video_network.h"

#include <cstdlib>
#include <string>
#include <vector>

namespace umb {

namespace {
bool ReadSeconds(const char* name, float& out) {
  const char* v = std::getenv(name);
  if (!v || !*v) return false;
  char* end = nullptr;
  float f = std::strtof(v, &end);
  // The whole text must be a number: "2.5" is stored, while "2.5s" or "-1" leaves out at its
  // earlier value.
  if (end == v || *end != '\0' || f < 0) return false;
  out = f;
  return true;
}
}  // namespace

RewardedVideoNetwork& RewardedVideoNetwork::Instance() {
  static RewardedVideoNetwork network;
  return network;
}

void RewardedVideoNetwork::LoadSettingsFromEnvironment() {
  ReadSeconds("UMB_AD_LOAD_SECONDS", _settings.loadSeconds);
  ReadSeconds("UMB_AD_VIDEO_SECONDS", _settings.videoSeconds);
}

void RewardedVideoNetwork::RequestVideo(const std::string& unit, std::function<void()> loaded) {
  if (unit.empty()) return;
  if (_loaded[unit]) {
    if (loaded) loaded();
    return;
  }
  auto it = _loading.find(unit);
  if (it != _loading.end()) {
    // A repeated request does not restart the countdown; its callback, if set, replaces the
    // earlier one, which then never runs.
    if (loaded) it->second.loaded = std::move(loaded);
    return;
  }
  _loading[unit] = {_settings.loadSeconds, std::move(loaded)};
  if (_settings.loadSeconds <= 0) Update(0);
}

bool RewardedVideoNetwork::IsLoaded(const std::string& unit) const {
  auto it = _loaded.find(unit);
  return it != _loaded.end() && it->second;
}

bool RewardedVideoNetwork::Show(const std::string& unit, std::function<void(bool)> done) {
  if (!_presenter || _presenter->presenting() || !IsLoaded(unit)) return false;
  _loaded[unit] = false;
  _presenter->Present(_settings.videoSeconds, std::move(done));
  return true;
}

void RewardedVideoNetwork::Update(float dt) {
  std::vector<std::function<void()>> ready;
  for (auto it = _loading.begin(); it != _loading.end();) {
    it->second.remaining -= dt;
    if (it->second.remaining <= 0) {
      _loaded[it->first] = true;
      if (it->second.loaded) ready.push_back(std::move(it->second.loaded));
      it = _loading.erase(it);
    } else {
      ++it;
    }
  }
  // Callbacks run after the loop because one may call RequestVideo, which changes _loading and
  // could invalidate the iterator.
  for (auto& fn : ready) fn();
}

void RewardedVideoNetwork::Reset() {
  _loading.clear();
  _loaded.clear();
}

}  // namespace umb
