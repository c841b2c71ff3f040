#pragma once
#include <functional>
#include <string>

namespace umb {

/// Client library of the second network kind: initialised once with a game id, it loads placements on its own
/// and reports how a shown video ended.
class PlacementVideoClient {
 public:
  enum class ShowResult { Finished, Skipped, Failed };

  static void Initialize(const std::string& gameId, bool testMode);
  static bool initialized();
  static bool IsReady(const std::string& placementId);
  static bool IsShowing();
  static void Show(const std::string& placementId, std::function<void(ShowResult)> done);
  static void Reset();
};

}  // namespace umb
