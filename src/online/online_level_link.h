#pragma once
#include <string>

namespace umb {

/// A shared level named from outside the game: a link umbrafen://level/ID (the desktop entry hands it over)
/// or --open-level ID. The browser opens, the level's record is fetched, its file is downloaded with the
/// progress window (unless the kept copy is current) and its info dialog shows.
class OnlineLevelLink {
 public:
  static constexpr const char* kScheme = "umbrafen://level/";
  static constexpr const char* kNotFound = "This level could not be found. Check the link and your connection.";

  /// The level id of a link or of a bare id (letters and digits, at most 64: it becomes a file name);
  /// empty when `text` is neither.
  static std::string ParseId(const std::string& text);
  /// The next browser that starts opens level `id`.
  static void Request(const std::string& id);
  /// The requested id, once; empty when none is waiting.
  static std::string TakePending();
  /// Fetches, downloads and shows level `id` over the current scene.
  static void Open(const std::string& id);
};

}  // namespace umb
