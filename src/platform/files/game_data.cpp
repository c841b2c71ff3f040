/*
 * Locates the read-only data folder and resolves file names inside it. Find only searches; nothing
 * is remembered until Use stores a path, and Root and File answer from that stored path.
 */
#include "platform/files/game_data.h"

#include <system_error>

namespace umb {

namespace {
std::filesystem::path& Chosen() {
  static std::filesystem::path root;
  return root;
}

// The marker file decides, so an existing folder without it does not count.
bool HoldsData(const std::filesystem::path& folder) {
  std::error_code ec;
  return !folder.empty() && std::filesystem::is_regular_file(folder / GameData::kMarker, ec);
}
}  // namespace

std::filesystem::path GameData::ProgramFolder() {
  std::error_code ec;
  auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec || exe.empty()) return {};
  return exe.parent_path();
}

std::filesystem::path GameData::Find(const std::filesystem::path& programFolder,
                                     const std::vector<std::string>& candidates,
                                     const std::filesystem::path& overrideDir, std::string* why) {
  std::string tried;
  if (!overrideDir.empty()) {
    if (HoldsData(overrideDir)) return std::filesystem::weakly_canonical(overrideDir);
    // A failed override does not end the search. The note reaches `why` only if the candidates
    // fail as well.
    tried = std::string(kOverrideVariable) + "=" + overrideDir.string() + " holds no " + kMarker + "; ";
  }
  if (programFolder.empty()) {
    if (why) *why = tried + "the program's own folder is unknown";
    return {};
  }
  for (const auto& c : candidates) {
    auto folder = programFolder / c;
    // With the program in /opt/g/bin, a candidate "../share" is tested as /opt/g/bin/../share and,
    // without links on the way, returned as /opt/g/share.
    if (HoldsData(folder)) return std::filesystem::weakly_canonical(folder);
  }
  if (why) *why = tried + "no data folder beside " + programFolder.string();
  return {};
}

void GameData::Use(std::filesystem::path root) { Chosen() = std::move(root); }

const std::filesystem::path& GameData::Root() { return Chosen(); }

std::filesystem::path GameData::File(std::string_view name) {
  if (Chosen().empty() || name.empty()) return {};
  std::filesystem::path rel(name);
  if (rel.is_absolute()) return {};
  // Compares whole path parts, so "a..b" passes while "a/../b" is refused.
  for (const auto& part : rel)
    if (part == "..") return {};
  auto path = Chosen() / rel;
  std::error_code ec;
  return std::filesystem::is_regular_file(path, ec) ? path : std::filesystem::path{};
}

}  // namespace umb
