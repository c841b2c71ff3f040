#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace umb {

/// The profile's private data folder. Every file is addressed by a plain name that cannot leave the folder;
/// writes are atomic (a reader sees the old content or the new one, never a mix, even after a crash).
class DataFolder {
 public:
  static constexpr std::size_t kMaxNameLength = 200;

  /// $XDG_DATA_HOME/umbrafen/<profile> (default ~/.local/share/umbrafen/<profile>); an empty profile is "default".
  /// `dataDir`, when given (the app's --data-dir), is the folder itself. Empty when no folder can be named
  /// (bad profile name, neither XDG_DATA_HOME nor HOME set).
  static std::filesystem::path ResolveProfilePath(std::string_view profile, const std::filesystem::path& dataDir = {});

  /// The process's profile folder, chosen by the app at start; until then the default profile.
  static DataFolder& Profile();
  /// Points `Profile()` at `root` (created if missing); false when it cannot be created.
  static bool UseProfile(const std::filesystem::path& root);

  /// A folder at `root`, created (with parents) if missing.
  explicit DataFolder(std::filesystem::path root);

  /// True for names that stay inside the folder: no separators, no "..", no NUL or control characters,
  /// no leading '.', not empty, at most kMaxNameLength bytes.
  static bool IsSafeName(std::string_view name);

  const std::filesystem::path& Root() const { return _root; }
  bool IsUsable() const { return _usable; }
  /// Full path of a safe name; empty for an unsafe one.
  std::filesystem::path PathOf(std::string_view name) const;

  /// Writes `bytes` to a temporary file in the folder, syncs it, renames it over `name` and syncs the folder.
  bool WriteAtomic(std::string_view name, std::string_view bytes, std::string* error = nullptr) const;
  std::optional<std::string> Read(std::string_view name, std::string* error = nullptr) const;
  bool Exists(std::string_view name) const;
  bool Remove(std::string_view name, std::string* error = nullptr) const;
  /// Names of the regular files in the folder, sorted; temporaries of unfinished writes are left out.
  std::vector<std::string> List() const;

 private:
  std::filesystem::path _root;
  bool _usable = false;
};

}  // namespace umb
