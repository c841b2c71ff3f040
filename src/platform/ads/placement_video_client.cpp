/*
 * Maps placements onto units of the shared RewardedVideoNetwork by prefixing "B:", and turns its
 * watched flag into a ShowResult; nothing is loaded or shown until Initialize has received a
 * non-empty game id.
 */
#include "platform/ads/placement_video_client.h"

#include "platform/ads/rewarded_video_network.h"

namespace umb {

namespace {
bool g_initialized = false;
std::string Unit(const std::string& placement) { return "B:" + placement; }
}  // namespace

void PlacementVideoClient::Initialize(const std::string& gameId, bool /*testMode*/) { g_initialized = !gameId.empty(); }
bool PlacementVideoClient::initialized() { return g_initialized; }

bool PlacementVideoClient::IsReady(const std::string& placementId) {
  if (!g_initialized || placementId.empty()) return false;
  auto& network = RewardedVideoNetwork::Instance();
  // This network keeps a video loaded for every placement it is asked about.
  if (!network.IsLoaded(Unit(placementId))) network.RequestVideo(Unit(placementId), nullptr);
  // Asked again because RequestVideo completes the load before returning when the load time is
  // zero; otherwise this stays false until Update has counted the time down.
  return network.IsLoaded(Unit(placementId));
}

bool PlacementVideoClient::IsShowing() { return RewardedVideoNetwork::Instance().IsShowing(); }

void PlacementVideoClient::Show(const std::string& placementId, std::function<void(ShowResult)> done) {
  auto& network = RewardedVideoNetwork::Instance();
  bool shown = g_initialized && network.Show(Unit(placementId), [placementId, done](bool watched) {
    // The replacement is requested before reporting, so the load is already under way when done
    // runs.
    RewardedVideoNetwork::Instance().RequestVideo(Unit(placementId), nullptr);
    if (done) done(watched ? ShowResult::Finished : ShowResult::Skipped);
  });
  if (!shown && done) done(ShowResult::Failed);
}

void PlacementVideoClient::Reset() { g_initialized = false; }

}  // namespace umb
