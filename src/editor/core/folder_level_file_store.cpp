/*
 * Passes level-file calls on to a data folder chosen anew on each call; only modification times
 * are read from the file system directly.
 */
#include "editor/core/folder_level_file_store.h"

#include <filesystem>

#include "platform/files/data_folder.h"
#include "platform/log/debug.h"

namespace umb {

const DataFolder& FolderLevelFileStore::Folder() const { return _folder ? *_folder : DataFolder::Profile(); }

std::optional<std::string> FolderLevelFileStore::Read(const std::string& name) { return Folder().Read(name); }

bool FolderLevelFileStore::Write(const std::string& name, const std::string& text) {
  std::string error;
  if (Folder().WriteAtomic(name, text, &error)) return true;
  Debug::Log("Level file " + name + " not written: " + error);
  return false;
}

bool FolderLevelFileStore::Remove(const std::string& name) { return Folder().Remove(name); }

std::optional<std::int64_t> FolderLevelFileStore::ModifiedTime(const std::string& name) {
  std::filesystem::path p = Folder().PathOf(name);
  std::error_code ec;
  // The error_code forms report failure without throwing, so a missing file or a folder gives
  // nothing.
  if (p.empty() || !std::filesystem::is_regular_file(p, ec)) return std::nullopt;
  auto t = std::filesystem::last_write_time(p, ec);
  if (ec) return std::nullopt;
  // These are ticks of the file clock, fit for comparing two files but not for showing as a date.
  return static_cast<std::int64_t>(t.time_since_epoch().count());
}

}  // namespace umb
