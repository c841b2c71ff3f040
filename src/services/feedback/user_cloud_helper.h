#pragma once
#include <functional>
#include <string>

namespace umb {

/// The game's writes to the realtime database. Here: feedback messages, each stored as its own record under a
/// root node ("feedback", "editor_feedbacks"), keyed by the local date-time text.
class UserCloudHelper {
 public:
  using ResultCallback = std::function<void(bool success)>;

  /// Shows the loading window, tests reachability (failing at once without it), signs the backend in when it
  /// is not yet, writes `feedback` (JSON text) at rootNode/<date-time> and reports whether the write succeeded.
  static void SubmitFeedback(const std::string& feedback, ResultCallback callback, const std::string& rootNode);
};

}  // namespace umb
