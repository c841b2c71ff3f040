#pragma once
#include <functional>
#include <string>

#include "services/cloud/cloud_copy_summary.h"

namespace umb {

class Backend;
class CloudSaveServices;

/// The game's writes to and reads from the realtime database: the player's cloud copy (progress at
/// "android/<player id>", own levels beside it) saved and loaded as a whole, and feedback messages, each stored
/// as its own record under a root node ("feedback", "editor_feedbacks"), keyed by the local date-time text.
/// A load keeps the device's progress as a backup until the next save, so it can be undone with one touch.
class UserCloudHelper {
 public:
  using ResultCallback = std::function<void(bool success)>;
  using PeekCallback = std::function<void(const CloudPeek& peek)>;

  static constexpr const char* kSaveConfirm = "Your cloud game data will be replaced.\n Do you want to continue?";
  static constexpr const char* kLoadConfirm = "Your local game data will be replaced.\n Do you want to continue?";
  static constexpr const char* kLoginError = "Login error. Please try again";
  static constexpr const char* kNoConnection = "Check your internet connection.";
  static constexpr const char* kSyncFailed = "Save game data failed. Please try again later.";
  static constexpr const char* kSyncDone = "Your game data has been updated.";
  static constexpr const char* kNoCloudCopy = "There is no game data on the cloud yet.\nSave it there from a device first.";
  /// Followed by the reason.
  static constexpr const char* kCloudCopyRefused = "The cloud game data cannot be loaded:\n";
  static constexpr const char* kLoadNotApplied = "Nothing was loaded:\n";
  static constexpr const char* kNothingSaved = "Nothing was saved:\n";
  static constexpr const char* kLevelsRefused =
      "Nothing was saved:\nthe server did not take your own levels.\nTogether they may be too large for the cloud.";
  static constexpr const char* kUndoOffer = "Undo cloud load";
  static constexpr const char* kUndoDone = "Your game data is back as it was before the cloud load.";
  static constexpr const char* kUndoFailed = "The game data from before the cloud load cannot be put back:\n";

  /// What the cloud save uses from above (sign-in, level sync, menu refresh, own levels); null: the
  /// unconnected base. It must live until the next call.
  static void UseServices(CloudSaveServices* services);
  static CloudSaveServices& Services();
  /// The backend the records go to (null: every save, load and feedback write fails as offline); it must live
  /// until the next call.
  static void UseBackend(Backend* backend);

  /// The main menu's entry after the player confirmed: signs in when needed, then saves or loads, starts the
  /// once-per-run level sync and refreshes the menu.
  static void doSaveLoadData(bool isSave);
  /// This device's progress (and own levels) replace the cloud copy; the result notice follows.
  static void saveAllData();
  /// The cloud copy, when whole and its check matches, replaces this device's progress (own levels merge in).
  static void loadAllData();
  static void onSyncCallbackWithResult(bool suc);
  static void showLoading();
  static void hideLoading();
  /// Logs the database address and gives the root node of the cloud copy ("android").
  static std::string setupDatabase();

  /// Before the confirmation: signs in when needed, reads the cloud copy and hands both sides to `confirm`.
  /// Tells the player instead (and does not call `confirm`) when the sign-in fails, the server is not reached,
  /// or a load would have nothing whole to load.
  static void PrepareSaveLoad(bool isSave, PeekCallback confirm);
  /// A load can be undone (its backup is kept).
  static bool CanUndoLoad();
  /// Puts the progress back as it was before the last load, with a notice either way.
  static void UndoLoad();

  /// Shows the loading window, tests reachability (failing at once without it), signs the backend in when it
  /// is not yet, writes `feedback` (JSON text) at rootNode/<date-time> and reports whether the write succeeded.
  static void SubmitFeedback(const std::string& feedback, ResultCallback callback, const std::string& rootNode);
};

}  // namespace umb
