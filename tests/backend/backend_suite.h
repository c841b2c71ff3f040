#pragma once
#include <gtest/gtest.h>

#include "backend_harness.h"

namespace umb::test {

/// The same tests for every store and for the embedded backend.
class BackendSuite : public ::testing::TestWithParam<std::string> {
 protected:
  void SetUp() override {
    std::string skip;
    harness = MakeHarness(GetParam(), &skip);
    if (!harness) GTEST_SKIP() << skip;
  }
  void TearDown() override {
    MainThreadQueue::Instance().Drain();
    harness.reset();
  }

  /// Record of one level as the given client sees it through "getLevelInfoInList".
  nlohmann::json Info(TestClient& c, const std::string& id) {
    auto [ok, list] = c.Call("getLevelInfoInList", {{"levels", {id}}, {"offset", 0}, {"limit", 10}});
    EXPECT_TRUE(ok);
    if (!ok || !list.is_array() || list.size() != 1) return nlohmann::json();
    return list[0];
  }

  std::unique_ptr<ServerHarness> harness;
};

inline std::string ModeName(const ::testing::TestParamInfo<std::string>& info) { return info.param; }

}  // namespace umb::test
