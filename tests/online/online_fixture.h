#pragma once
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "backend_harness.h"
#include "core/flow_services.h"
#include "online/online_install.h"
#include "persistence/user_default.h"
#include "platform/engine/engine.h"
#include "platform/engine/scenes.h"
#include "platform/files/data_folder.h"
#include "platform/log/debug.h"
#include "platform_files/temp_dir.h"
#include "services/game_center/install_game_services.h"
#include "support/fake_services.h"
#include "ui/dialogs/dialog_flow_services.h"

namespace umb::test {

/// A fresh profile (progress store and level folder), a headless engine and one game install connected to a
/// real server on loopback, the store chosen by the test's parameter ("sqlite", "postgres", "embedded"). The
/// online managers and the game services use that install's backend.
class OnlineFixture : public ::testing::TestWithParam<std::string> {
 protected:
  void SetUp() override {
    std::string skip;
    harness = MakeHarness(Mode(), &skip, Verifier());
    if (!harness) GTEST_SKIP() << skip;
    _live = true;
    // Each test installs the systems it needs and takes them away again; one left here would also run in it.
    EXPECT_EQ(Engine::Instance().GetSystem<EngineSystem>(), nullptr) << "a test before left engine systems";
    ASSERT_TRUE(DataFolder::UseProfile(_profile.path()));
    ASSERT_TRUE(UserDefault::OpenIn(_profile.path()));
    Engine::Instance().ResetWorld();
    Scenes::Clear();
    flow.rest = &_dialogs;
    InstallSceneFlow(flow);
    client = harness->NewClient();
    UseInGame(client.backend.get(), client.services.get());
    _listener = Debug::AddListener([this](std::string_view line) { lines.emplace_back(line); });
  }
  void TearDown() override {
    if (!_live) return;
    Debug::RemoveListener(_listener);
    Engine::Instance().ResetWorld();
    Scenes::Clear();
    UninstallSceneFlow();
    MainThreadQueue::Instance().Drain();
    UseInGame(nullptr, nullptr);
    client = TestClient{};
    UserDefault::Close();
    harness.reset();
  }
  virtual std::string Mode() const { return GetParam(); }
  /// The program that checks shared runs; empty: the verifier double.
  virtual std::string Verifier() const { return {}; }
  /// Makes `backend` the online managers' and the game services', `services` the game services' own.
  static void UseInGame(Backend* backend, GameServices* services) {
    UseOnlineBackend(backend);
    InstallGameServices(backend, services);
  }

  void Frame() { Engine::Instance().Step(1.0f / 60.0f); }
  /// Steps frames (and lets the network answer) until `done` holds; false after `seconds` of real time.
  bool RunUntil(const std::function<bool()>& done, int seconds = 20) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (!done()) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      Frame();
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    return true;
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) Frame();
  }
  bool Logged(const std::string& line) const {
    for (const auto& l : lines)
      if (l == line) return true;
    return false;
  }
  /// Names in the profile folder, hidden temporaries included.
  std::vector<std::string> FolderNames() const {
    std::vector<std::string> out;
    for (const auto& e : std::filesystem::directory_iterator(_profile.path()))
      if (e.is_regular_file()) out.push_back(e.path().filename().string());
    return out;
  }
  const std::filesystem::path& ProfilePath() const { return _profile.path(); }

  std::unique_ptr<ServerHarness> harness;
  TestClient client;
  std::vector<std::string> lines;
  /// The scene flow: the real dialogs unless a test gives a function.
  FakeFlowServices flow;

 private:
  DialogFlowServices _dialogs;
  TempDir _profile;
  Debug::ListenerId _listener = 0;
  bool _live = false;
};

inline std::string StoreName(const ::testing::TestParamInfo<std::string>& info) { return info.param; }

}  // namespace umb::test
