#pragma once
#include <optional>
#include <string>

#include "play/recorded_run.h"

namespace umb {

class MyLevelsController;
struct MyLevelModel;

/// Sharing one of the player's levels from the level list: the verified check, the sign-in (game services,
/// backend and the callable functions), the upload of its file with progress (and CANCEL), and "shareLevel"
/// with the winning run of its test play, whose answer becomes the record's online id (the server lists the
/// level once it has replayed that run to a win).
class LevelShareFlow {
 public:
  static constexpr const char* kNotVerified =
      "This level is not verified! \n Please make sure you can win level before sharing!";
  static constexpr const char* kLoginFirst = "Please login before sharing level!";
  static constexpr const char* kFailed = "Share Level Failed!";
  static constexpr const char* kSucceeded = "Share Level Succeeded!";

  /// Shares the list's level at `index`.
  static void OnShareLevelAtIndex(MyLevelsController* list, int index);
  /// The fastest winning test play kept for the level `dataKey` (of its latest version: an edit clears the
  /// verified flag), or nothing.
  static std::optional<RecordedRun> WinningRun(const std::string& dataKey);

 private:
  static void DoShareLevel(MyLevelsController* list, int index);
  /// The share's answer `onlineId` (empty: refused) goes into the record named by `dataKey`, in the list on
  /// screen when it is still there, else in the stored list.
  static void StoreAnswer(MyLevelsController* list, const std::string& dataKey, const std::string& onlineId);
};

}  // namespace umb
