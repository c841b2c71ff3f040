/*
 * Gives each test its own open store in a temp folder and gathers the logged lines in a vector,
 * where CountLines looks for whole-line matches. Restart reopens the same folder, so values read
 * after it come from the file.
 */
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "persistence/user_default.h"
#include "platform/log/debug.h"
#include "platform_files/temp_dir.h"

namespace umb::test {

/// A fresh progress store in a temp folder, and the debug lines logged while the test runs.
class ProgressFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(UserDefault::OpenIn(_dir.path()));
    _listener = Debug::AddListener([this](std::string_view line) { _lines.emplace_back(line); });
  }
  // The listener captures this, so it is removed before the fixture goes away.
  void TearDown() override {
    Debug::RemoveListener(_listener);
    UserDefault::Close();
  }
  void Restart() {
    UserDefault::Close();
    ASSERT_TRUE(UserDefault::OpenIn(_dir.path()));
  }
  int CountLines(std::string_view line) const {
    int n = 0;
    for (auto& l : _lines) n += l == line;
    return n;
  }
  std::filesystem::path StoreFile() const { return _dir.path() / std::string(UserDefault::kStoreFileName); }

  TempDir _dir;
  std::vector<std::string> _lines;
  Debug::ListenerId _listener = 0;
};

}  // namespace umb::test
