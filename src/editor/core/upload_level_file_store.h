#pragma once
#include "editor/core/level_file_store.h"

namespace umb {

/// The editor's level files through the game's one reader and writer of local level files (UploadManager):
/// atomic writes, checked names, the player told when a save fails.
class UploadLevelFileStore : public LevelFileStore {
 public:
  std::optional<std::string> Read(const std::string& name) override;
  bool Write(const std::string& name, const std::string& text) override;
  bool Remove(const std::string& name) override;
  std::optional<std::int64_t> ModifiedTime(const std::string& name) override;
};

}  // namespace umb
