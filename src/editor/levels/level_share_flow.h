#pragma once
#include <string>

namespace umb {

class MyLevelsController;
struct MyLevelModel;

/// Sharing one of the player's levels from the level list: the verified check, the sign-in (game services,
/// backend and the callable functions), the upload of its file with progress (and CANCEL), and "shareLevel",
/// whose answer becomes the record's online id.
class LevelShareFlow {
 public:
  static constexpr const char* kNotVerified =
      "This level is not verified! \n Please make sure you can win level before sharing!";
  static constexpr const char* kLoginFirst = "Please login before sharing level!";
  static constexpr const char* kFailed = "Share Level Failed!";
  static constexpr const char* kSucceeded = "Share Level Succeeded!";

  /// Shares the list's level at `index`.
  static void OnShareLevelAtIndex(MyLevelsController* list, int index);

 private:
  static void DoShareLevel(MyLevelsController* list, int index);
  /// The share's answer `onlineId` (empty: refused) goes into the record named by `dataKey`, in the list on
  /// screen when it is still there, else in the stored list.
  static void StoreAnswer(MyLevelsController* list, const std::string& dataKey, const std::string& onlineId);
};

}  // namespace umb
