#pragma once
#include <cstdlib>
#include <filesystem>
#include <string>

namespace umb::test {

/// Where tests keep the pictures they write for people to look at: UMB_ARTIFACT_DIR, else the temp folder.
inline std::string ArtefactPath(const std::string& name) {
  const char* dir = std::getenv("UMB_ARTIFACT_DIR");
  return (std::filesystem::path(dir ? dir : std::filesystem::temp_directory_path().string()) / name).string();
}

}  // namespace umb::test
