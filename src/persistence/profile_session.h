#pragma once
#include <filesystem>
#include <string_view>

namespace umb {

/// Start and end of a player's profile for the app: the data folder, the debug log file in it and the
/// progress store.
class ProfileSession {
 public:
  static constexpr std::string_view kLogFileName = "umbrafen.log";

  /// Resolves the folder (`dataDir` when given, else the XDG folder of `profile`), makes it the process's
  /// data folder, appends the debug log to kLogFileName there and opens the progress store. False with a log
  /// line when the folder cannot be used; the game then runs with progress kept in memory only.
  static bool Start(std::string_view profile, const std::filesystem::path& dataDir = {});
  /// Flushes and closes the progress store and the log file (normal exit).
  static void End();
};

}  // namespace umb
