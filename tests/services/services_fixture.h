#pragma once
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "core/flow_services.h"
#include "persistence/progress_fixture.h"
#include "platform/backend/make_backend.h"
#include "platform/engine/engine.h"
#include "platform/engine/main_thread_queue.h"
#include "platform/engine/time.h"
#include "platform/services/server_game_services.h"
#include "platform/tween/tween_manager.h"
#include "platform/tween/tween_system.h"
#include "platform/ui/event_system.h"
#include "platform/ui/rect_transform.h"
#include "support/fake_services.h"
#include "support/ui_touch.h"
#include "server/sql_database.h"
#include "server/umb_server.h"
#include "services/analytics/analytics_helper.h"
#include "services/analytics/play_services.h"
#include "services/game_center/game_center_play_services.h"
#include "services/cloud/user_cloud_helper.h"
#include "services/game_center/install_game_services.h"
#include "services/review/review_dialog.h"
#include "ui/dialogs/dialog_flow_services.h"
#include "ui/dialogs/dialog_manager.h"
#include "ui/dialogs/dialog_templates.h"

namespace umb::test {

/// Analytics events as the stream would get them.
class RecordingSink : public IAnalyticsSink {
 public:
  void LogEvent(const std::string& name, const nlohmann::ordered_json& params) override { events.emplace_back(name, params); }
  void SetCurrentScreen(const std::string&, const std::string&) override {}
  /// Names of the "achievement" events, in order.
  std::vector<std::string> Achievements() const {
    std::vector<std::string> out;
    for (auto& [n, p] : events)
      if (n == "achievement") out.push_back(p.value("name", ""));
    return out;
  }
  std::vector<std::pair<std::string, nlohmann::ordered_json>> events;
};

/// One game install talking to the test server: its own backend, game services and data folder.
struct Profile {
  std::shared_ptr<Backend> backend;
  std::shared_ptr<GameServices> services;
};

/// The real server on 127.0.0.1 (free port, store in a temp folder), a fresh progress store, a headless frame
/// loop with tweens, interface events and every dialog template, and the analytics events recorded.
class ServicesFixture : public ProgressFixture {
 protected:
  void SetUp() override {
    ProgressFixture::SetUp();
    Engine& e = Engine::Instance();
    e.ResetWorld();
    TweenManager::Instance().KillAll();
    if (!e.GetSystem<TweenSystem>()) e.AddSystem(std::make_unique<TweenSystem>());
    if (!e.GetSystem<EventSystem>()) e.AddSystem(std::make_unique<EventSystem>());
    RegisterDialogTemplates();
    InstallGameServices(nullptr, nullptr);
    sink = std::make_shared<RecordingSink>();
    InstallAnalytics(sink, reports);
    flow.rest = &_dialogs;
    InstallSceneFlow(flow);
    ReviewDialog::LEVEL_TO_SHOW = 7;
    ReviewDialog::LEVEL_SHOW_INCREASE = 10;
    StartServer();
  }
  void TearDown() override {
    Engine::Instance().ResetWorld();
    TweenManager::Instance().KillAll();
    MainThreadQueue::Instance().Drain();
    UninstallGameServices();
    UserCloudHelper::UseBackend(nullptr);
    _profiles.clear();
    server.reset();
    MainThreadQueue::Instance().Drain();
    UninstallAnalytics();
    UninstallSceneFlow();
    Time::setTimeScale(1);
    ReviewDialog::LEVEL_TO_SHOW = 7;
    ReviewDialog::LEVEL_SHOW_INCREASE = 10;
    ProgressFixture::TearDown();
  }

  void StartServer() {
    ServerSettings s;
    s.listenHost = "127.0.0.1";
    s.port = 0;
    s.dbUrl = "sqlite:" + (_serverDir.path() / "server.sqlite").string();
    s.pbkdf2Iterations = 1000;
    s.logRequests = false;
    server = std::make_unique<UmbServer>(s);
    server->Start();
  }

  /// A new install of the game against `url` (the test server by default).
  Profile NewProfile(const std::string& url = {}) {
    auto dir = _serverDir.path() / ("client" + std::to_string(++_clients));
    std::filesystem::create_directories(dir);
    Profile p;
    BackendOptions options;
    options.workerThreads = 1;  // requests answer in the order they were made, so a read settles earlier writes
    p.backend = MakeBackend(url.empty() ? server->Url() : url, dir.string(), options);
    p.services = MakeGameServices(p.backend);
    _profiles.push_back(p);
    return p;
  }
  /// Makes `p` the game's backend and game services.
  static void UseInGame(const Profile& p) {
    InstallGameServices(p.backend.get(), p.services.get());
    UserCloudHelper::UseBackend(p.backend.get());
  }

  /// Creates the player on the server (bounded wait); false when the server refused.
  bool CreatePlayer(Profile& p, const std::string& name, const std::string& password = "secret12") {
    bool done = false, ok = false;
    p.services->CreateAccount(name, password, [&](bool r) { done = true, ok = r; });
    RunUntil([&] { return done; });
    return ok;
  }

  /// Runs frames (1/60 s each) until `done` holds or 20 s of real time have passed.
  static bool RunUntil(const std::function<bool()>& done) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!done()) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      Engine::Instance().Step(1.0f / 60);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
  }
  static void Frames(int n) {
    for (int i = 0; i < n; ++i) Engine::Instance().Step(1.0f / 60);
  }
  /// Lets every request in flight answer (a read issued now answers after all earlier writes of the profile).
  void Settle(GameServices& gs) {
    bool done = false;
    gs.LoadAchievements([&](const std::vector<AchievementState>&) { done = true; });
    RunUntil([&] { return done; });
  }
  std::vector<AchievementState> LoadAchievements(GameServices& gs) {
    bool done = false;
    std::vector<AchievementState> out;
    gs.LoadAchievements([&](const std::vector<AchievementState>& list) { done = true, out = list; });
    EXPECT_TRUE(RunUntil([&] { return done; }));
    return out;
  }
  /// The stored percent and steps of one achievement (0, 0 when the server has none).
  std::pair<double, std::int64_t> StateOf(const std::vector<AchievementState>& list, const std::string& id) {
    for (auto& s : list)
      if (s.id == id) return {s.percent, s.steps};
    return {0, 0};
  }
  /// Rows of the server's feedback table: node, key, JSON text, oldest first.
  std::vector<std::vector<std::string>> FeedbackRows() {
    auto db = OpenSqlDatabase("sqlite:" + (_serverDir.path() / "server.sqlite").string(), 1);
    std::vector<std::vector<std::string>> rows;
    db->Transaction([&](SqlSession& s) {
      auto r = s.Exec("SELECT node, key, json FROM feedback ORDER BY created");
      for (auto& row : r.rows) rows.push_back({ColumnText(row, 0), ColumnText(row, 1), ColumnText(row, 2)});
    });
    return rows;
  }
  /// A real touch on the element's centre.
  static void Tap(GameObject* element) {
    TapElement(element);
  }
  template <typename T> static T* Top() {
    DialogManager* m = DialogManager::Instance();
    return m && m->Top() ? dynamic_cast<T*>(m->Top()) : nullptr;
  }

  std::unique_ptr<UmbServer> server;
  std::shared_ptr<RecordingSink> sink;
  /// The stat trackers report to the game services, as in the game.
  GameCenterPlayServices reports;
  /// The scene flow: the real dialogs unless a test gives a function.
  FakeFlowServices flow;

 private:
  DialogFlowServices _dialogs;
  TempDir _serverDir;
  int _clients = 0;
  std::vector<Profile> _profiles;
};

}  // namespace umb::test
