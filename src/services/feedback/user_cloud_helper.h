#pragma once
#include <functional>
#include <string>

namespace umb {

class Backend;

/// The game's writes to the realtime database. Here: feedback messages, each stored as its own record under a
/// root node ("feedback", "editor_feedbacks"), keyed by the local date-time text.
class UserCloudHelper {
 public:
  using ResultCallback = std::function<void(bool success)>;

  /// The backend the records go to (InstallGameServices hands it over; null: every write fails); it must live
  /// until the next call.
  static void UseBackend(Backend* backend);

  /// Shows the loading window, tests reachability (failing at once without it), signs the backend in when it
  /// is not yet, writes `feedback` (JSON text) at rootNode/<date-time> and reports whether the write succeeded.
  static void SubmitFeedback(const std::string& feedback, ResultCallback callback, const std::string& rootNode);
};

}  // namespace umb
