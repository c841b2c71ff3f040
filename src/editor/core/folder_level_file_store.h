#pragma once
#include "editor/core/level_file_store.h"

namespace umb {

class DataFolder;

/// Level files as plain files of a data folder (the profile's, by default).
class FolderLevelFileStore : public LevelFileStore {
 public:
  /// Null: the profile folder chosen at the time of each call.
  explicit FolderLevelFileStore(const DataFolder* folder = nullptr) : _folder(folder) {}
  std::optional<std::string> Read(const std::string& name) override;
  bool Write(const std::string& name, const std::string& text) override;
  bool Remove(const std::string& name) override;
  std::optional<std::int64_t> ModifiedTime(const std::string& name) override;

 private:
  const DataFolder& Folder() const;
  const DataFolder* _folder;
};

}  // namespace umb
