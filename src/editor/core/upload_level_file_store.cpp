/*
 * Backs the editor's level store with UploadManager's file helpers and std::filesystem, turning
 * empty strings and error codes into nullopt or false.
 */
#include "editor/core/upload_level_file_store.h"

#include <filesystem>

#include "online/upload_manager.h"

namespace umb {

std::optional<std::string> UploadLevelFileStore::Read(const std::string& name) {
  std::string text = UploadManager::ReadFile(name);
  // Empty text counts as nothing read, so an existing but empty file gives nullopt too.
  if (text.empty()) return std::nullopt;
  return text;
}

bool UploadLevelFileStore::Write(const std::string& name, const std::string& text) {
  return !UploadManager::SaveToFile(name, text).empty();
}

bool UploadLevelFileStore::Remove(const std::string& name) {
  std::string path = UploadManager::GetLocalPath(name);
  std::error_code ec;
  return !path.empty() && std::filesystem::remove(path, ec);
}

// The count is in file clock ticks with an implementation-defined epoch: compare two of them,
// don't read one as a date.
std::optional<std::int64_t> UploadLevelFileStore::ModifiedTime(const std::string& name) {
  std::string path = UploadManager::GetLocalPath(name);
  std::error_code ec;
  if (path.empty() || !std::filesystem::is_regular_file(path, ec)) return std::nullopt;
  auto t = std::filesystem::last_write_time(path, ec);
  if (ec) return std::nullopt;
  return static_cast<std::int64_t>(t.time_since_epoch().count());
}

}  // namespace umb
