#pragma once
#include <stdlib.h>

#include <filesystem>
#include <string>

namespace umb::test {

/// A fresh folder under the system temp dir, removed with everything in it when the object goes.
class TempDir {
 public:
  TempDir() {
    std::string tmpl = (std::filesystem::temp_directory_path() / "umb-test-XXXXXX").string();
    char* p = ::mkdtemp(tmpl.data());
    if (p) _path = p;
  }
  ~TempDir() {
    std::error_code ec;
    if (!_path.empty()) std::filesystem::remove_all(_path, ec);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::filesystem::path& path() const { return _path; }

 private:
  std::filesystem::path _path;
};

}  // namespace umb::test
