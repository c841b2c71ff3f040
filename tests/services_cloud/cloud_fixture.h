#pragma once
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "backend/backend_harness.h"
#include "core/flow_services.h"
#include "persistence/progress_backup.h"
#include "persistence/user_data.h"
#include "persistence/user_default.h"
#include "platform/engine/engine.h"
#include "platform/engine/main_thread_queue.h"
#include "platform/engine/scenes.h"
#include "platform/engine/time.h"
#include "platform/files/data_folder.h"
#include "platform/log/debug.h"
#include "platform/tween/tween_manager.h"
#include "platform/tween/tween_system.h"
#include "platform/ui/event_system.h"
#include "platform_files/temp_dir.h"
#include "services/cloud/install_cloud_save.h"
#include "services/cloud/user_cloud_helper.h"
#include "services/game_center/game_center_cloud_services.h"
#include "services/game_center/install_game_services.h"
#include "support/ui_touch.h"
#include "ui/audio/audio_manager.h"
#include "ui/dialogs/confirm_dialog.h"
#include "ui/dialogs/dialog_flow_services.h"
#include "ui/dialogs/dialog_manager.h"
#include "ui/dialogs/dialog_templates.h"

namespace umb::test {

/// The game's sign-in through the game services, and the calls the cloud save makes upwards counted.
class CountingCloudServices : public GameCenterCloudServices {
 public:
  void TrySyncCompletedLevels() override { ++syncs; }
  void TryUpdateEditorButton() override { ++menuRefreshes; }
  int syncs = 0;
  int menuRefreshes = 0;
};

/// One install of the game: its own profile folder (progress store, level files) and a client of the server.
struct CloudProfile {
  TempDir folder;
  TestClient client;
};

/// A real server on loopback (the store of the test's parameter), a headless frame loop with tweens, interface
/// events and dialogs, and installs of the game that the test switches between as a player would switch
/// machines: each has its own progress store and its own connection.
class CloudFixture : public ::testing::TestWithParam<std::string> {
 protected:
  void SetUp() override {
    std::string skip;
    harness = MakeHarness(Mode(), &skip);
    if (!harness) GTEST_SKIP() << skip;
    _live = true;
    Engine& e = Engine::Instance();
    e.ResetWorld();
    TweenManager::Instance().KillAll();
    if (!e.GetSystem<TweenSystem>()) e.AddSystem(std::make_unique<TweenSystem>());
    if (!e.GetSystem<EventSystem>()) e.AddSystem(std::make_unique<EventSystem>());
    Scenes::Clear();
    Templates::Clear();
    InstallSceneFlow(_dialogs);
    RegisterDialogTemplates();
    AudioManager::RegisterTemplate();
    InstallGameServices(nullptr, nullptr);
    InstallCloudSave(&services, nullptr);
    Time::setTimeScale(1);
    _listener = Debug::AddListener([this](std::string_view line) { lines.emplace_back(line); });
  }
  void TearDown() override {
    if (!_live) return;
    Debug::RemoveListener(_listener);
    Engine::Instance().ResetWorld();
    TweenManager::Instance().KillAll();
    Scenes::Clear();
    Templates::Clear();
    UninstallSceneFlow();
    UninstallCloudSave();
    MainThreadQueue::Instance().Drain();
    UninstallGameServices();
    UserDefault::Close();
    _profiles.clear();
    harness.reset();
  }
  virtual std::string Mode() const { return GetParam(); }

  /// A new install whose player is new on the server (account made and signed in).
  CloudProfile& NewPlayer(const std::string& name) {
    CloudProfile& p = NewInstall();
    p.client.Join(name);
    return p;
  }
  /// A new install where an existing player signs in.
  CloudProfile& SignedInAs(const std::string& name) {
    CloudProfile& p = NewInstall();
    EXPECT_TRUE(p.client.SignIn(name));
    EXPECT_TRUE(p.client.SignInBackend());
    return p;
  }
  CloudProfile& NewInstall() {
    _profiles.push_back(std::make_unique<CloudProfile>());
    CloudProfile& p = *_profiles.back();
    p.client = harness->NewClient();
    return p;
  }
  /// The game now runs as `p`: its folder, its store and its connection.
  void Use(CloudProfile& p) {
    UserDefault::Close();
    ASSERT_TRUE(DataFolder::UseProfile(p.folder.path()));
    ASSERT_TRUE(UserDefault::OpenIn(p.folder.path()));
    InstallGameServices(p.client.backend.get(), p.client.services.get());
    UserCloudHelper::UseBackend(p.client.backend.get());
  }

  /// A player who got somewhere: times with fractions, attempts, unlocks, areas, orbs, counters and review flags.
  static void PlaySomeLevels(int seed) {
    using U = UserDefault;
    for (int level = 0; level < 23 + seed; ++level) {
      U::setTimeByLevel(level + 1, 12.25f + level * 1.5f + seed);
      U::setTotalAttemptCountByLevel(level, 3 + level % 7 + seed);
      U::setLevelAttemptCount(level, 1 + level % 3);
      U::setLevelUnlocked(level, true);
    }
    U::setAreaUnlock(1, true);
    U::setTotalGameTime(4321.75f + seed);
    U::setOrbCount(37 + seed);
    U::setJumpCount(250 + seed);
    U::setHitWallCount(120 + seed);
    U::setDeadCount(77 + seed);
    U::setCurrentMaxLevel(22 + seed);
    U::setUnlockLevelCount(3);
    U::setReviewDone(true);
    U::setReviewLater(11);
    U::setReviewDecline(false);
    U::Flush();
  }
  static UserData Local() {
    UserData d;
    d.loadFromLocal();
    return d;
  }

  /// Runs frames (1/60 s) until `done` holds; false after 20 s of real time.
  static bool RunUntil(const std::function<bool()>& done) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!done()) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      Engine::Instance().Step(1.0f / 60);
      std::this_thread::sleep_for(std::chrono::microseconds(300));
    }
    return true;
  }
  static void Frames(int n) {
    for (int i = 0; i < n; ++i) Engine::Instance().Step(1.0f / 60);
  }
  template <typename T> static T* Top() {
    DialogManager* m = DialogManager::Instance();
    return m && m->Top() && !m->Top()->isHiding() ? dynamic_cast<T*>(m->Top()) : nullptr;
  }
  /// Waits for a notice and gives its message (empty after 20 s without one).
  static std::string AwaitNotice() {
    ConfirmDialog* d = nullptr;
    RunUntil([&] {
      d = Top<ConfirmDialog>();
      return d && d->Type() == ConfirmDialog::DialogType::Notice && !DialogManager::Instance()->IsShowLoading();
    });
    return d ? d->Message() : std::string();
  }
  /// Closes the top notice the way a player does, and lets it go.
  static void DismissNotice() {
    if (auto* d = Top<ConfirmDialog>()) {
      TapElement(d->_buttonOK);
      Frames(30);
    }
  }
  bool Logged(const std::string& line) const {
    for (const auto& l : lines)
      if (l == line) return true;
    return false;
  }

  std::unique_ptr<ServerHarness> harness;
  CountingCloudServices services;
  std::vector<std::string> lines;

 private:
  DialogFlowServices _dialogs;
  std::vector<std::unique_ptr<CloudProfile>> _profiles;
  Debug::ListenerId _listener = 0;
  bool _live = false;
};

inline std::string StoreName(const ::testing::TestParamInfo<std::string>& info) { return info.param; }

/// Every entry of the progress store (values and check values), to tell "unchanged" exactly.
inline std::string StoreText() {
  std::string out;
  for (const auto& [key, e] : ProgressBackup::Take()) {
    out += key + "=";
    if (auto* i = std::get_if<int>(&e.value)) out += "i" + std::to_string(*i);
    else if (auto* f = std::get_if<float>(&e.value)) out += "f" + UserData::FloatText(*f);
    else out += "s" + std::get<std::string>(e.value);
    out += e.check ? "+" + std::to_string(std::hash<std::string>{}(*e.check)) : std::string("-");
    out += "\n";
  }
  return out;
}

}  // namespace umb::test
