#pragma once
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace umb {

/// The game's own read-only data (the installed <prefix>/share/umbrafen), found from the folder of the running
/// program rather than from a path fixed at build time, so that a prefix moved or copied elsewhere still works. The
/// app chooses the folder once at start-up; a game without it still runs, only without what it holds.
class GameData {
 public:
  /// Names the environment variable that points at another data folder (tests, a hand-made layout).
  static constexpr const char* kOverrideVariable = "UMB_DATA_DIR";
  /// A data folder is one that holds this file.
  static constexpr const char* kMarker = "icon.png";

  /// The folder of the running program (from /proc/self/exe); empty when the system does not tell.
  static std::filesystem::path ProgramFolder();
  /// The data folder: `overrideDir` when it is a data folder, else the first of `candidates` (each relative to
  /// `programFolder`) that is one. Empty when none is; the reason is in `why`.
  static std::filesystem::path Find(const std::filesystem::path& programFolder,
                                    const std::vector<std::string>& candidates,
                                    const std::filesystem::path& overrideDir, std::string* why = nullptr);

  static void Use(std::filesystem::path root);
  /// The folder chosen by Use; empty before, or when none was found.
  static const std::filesystem::path& Root();
  /// The path of a file in the data folder when the name is a plain relative path that stays inside it and the file
  /// exists; empty otherwise.
  static std::filesystem::path File(std::string_view name);
};

}  // namespace umb
