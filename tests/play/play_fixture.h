#pragma once
#include <gtest/gtest.h>

#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

#include "core/flow_services.h"
#include "core/global_data_manager.h"
#include "persistence/user_default.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/scenes.h"
#include "platform/engine/time.h"
#include "platform/engine/world.h"
#include "platform/input/input.h"
#include "platform/input/input_system.h"
#include "platform/log/debug.h"
#include "platform/physics/collider2d.h"
#include "platform/physics/physics2d.h"
#include "platform/physics/physics_system.h"
#include "platform/physics/rigidbody2d.h"
#include "platform/tween/tween_manager.h"
#include "platform/tween/tween_system.h"
#include "platform_files/temp_dir.h"
#include "play/checkpoint_manager.h"
#include "play/level_manager.h"
#include "play/level_object_hooks.h"
#include "play/level_setting.h"
#include "play/map_loader.h"
#include "play/play_events.h"
#include "play/play_registration.h"
#include "play/play_tuning.h"
#include "play/player_controller.h"
#include "play/start_point.h"
#include "play/touch_input.h"
#include "services/analytics/analytics_helper.h"
#include "services/analytics/play_services.h"
#include "support/fake_services.h"

namespace umb::test {

/// Records every analytics event in order.
class RecordingSink : public IAnalyticsSink {
 public:
  std::vector<std::pair<std::string, nlohmann::ordered_json>> events;
  void LogEvent(const std::string& name, const nlohmann::ordered_json& params) override {
    events.emplace_back(name, params);
  }
  void SetCurrentScreen(const std::string&, const std::string&) override {}
  /// "play:start", "die", ... : the event name, with the result for "play".
  std::vector<std::string> Names() const {
    std::vector<std::string> out;
    for (auto& [n, p] : events) out.push_back(n == "play" ? "play:" + p.value("result", std::string()) : n);
    return out;
  }
};

/// A spike for tests: kills the player on contact with its own enemy index.
class TestSpike : public Component, public IEnemyIndexed {
 public:
  int index = 0;
  void SetIndex(int i) override { index = i; }
  int GetIndex() const override { return index; }
  bool IsExploding() const override { return false; }
  void OnTriggerEnter2D(Collider2D* other) override {
    // As the level's hazards see it: any collider carried by the player's body is the player.
    Rigidbody2D* body = other->attachedRigidbody();
    bool player = other->gameObject()->CompareTag("Player") || (body && body->gameObject()->CompareTag("Player"));
    if (player && LevelManager::instance) LevelManager::instance->RespawnPlayer(index);
  }
};

/// Samples the player's velocity after the frame update has set it (LateUpdate), one entry per frame.
class VelocityProbe : public Component {
 public:
  Ref<PlayerController> player = nullptr;
  std::vector<Vec2> samples;
  void LateUpdate() override {
    if (IsAlive(player) && player->physicsBody) samples.push_back(player->physicsBody->velocity());
  }
};

/// A small level made in code and registered as a template.
struct LevelSpec {
  struct Box {
    Vec2 center, size;
    int layer = PlayLayers::Wall;
  };
  Vec3 start{0, 0.5f, 0};
  float startRotation = 0;
  std::vector<Box> walls;
  std::vector<Box> spikes;
  std::vector<Vec2> goals;
  std::vector<Vec2> checkpoints;
  BoundsBox bounds{{0, 0, 0}, {10, 5, 0}};
  std::function<void(GameObject* level, LevelSetting* setting)> extra;
};

/// The engine headless with physics, tweens and a scripted finger, a fresh progress store, the play scene and
/// templates registered, analytics recorded and the debug log captured. Steps frames of 1/60 s. The stat
/// trackers and the scene flow are installed with `play` and `flow`, which connect nothing until a test gives
/// them a function.
class PlayFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(UserDefault::OpenIn(_dir.path()));
    _listener = Debug::AddListener([this](std::string_view line) { lines.emplace_back(line); });
    Engine& engine = Engine::Instance();
    engine.ResetWorld();
    engine.RemoveAllSystems();
    Physics2D::setGravity({0, -9.81f});
    PhysicsSystem::Current();
    engine.AddSystem(std::make_unique<TweenSystem>());
    _input = engine.AddSystem(std::make_unique<InputSystem>(false));
    Input::Reset();
    _script = InputScript();
    _input->SetScript(_script);
    TouchInput::SetSource(nullptr);
    RegisterPlayTemplates();
    RegisterLevelScene();
    sink = std::make_shared<RecordingSink>();
    InstallAnalytics(sink, play);
    InstallSceneFlow(flow);
    auto& data = GlobalDataManager::Instance();
    data.PlayType = LevelPlayType::Normal;
    data.CurrentMapData.clear();
    data.CurrentLevelId.clear();
    Time::setTimeScale(1);
  }

  // Everything SetUp and the test put in the process goes: a template a test registered in place of the
  // game's (a failing level builder) would otherwise build the next test's level.
  void TearDown() override {
    Engine::Instance().ResetWorld();
    Engine::Instance().RemoveAllSystems();
    TweenManager::Instance().KillAll();
    Templates::Clear();
    Scenes::Clear();
    TouchInput::SetSource(nullptr);
    PlayEvents::ClearAll();
    CheckpointManager::GetInstance().Reset();
    UninstallAnalytics();
    UninstallSceneFlow();
    Debug::RemoveListener(_listener);
    UserDefault::Close();
  }

  void Frames(int n) {
    for (int i = 0; i < n; ++i) Engine::Instance().Step(1.0f / 60.0f);
  }
  /// Steps until `done` holds; false when it did not within `maxFrames`.
  bool FramesUntil(const std::function<bool()>& done, int maxFrames) {
    for (int i = 0; i < maxFrames; ++i) {
      if (done()) return true;
      Engine::Instance().Step(1.0f / 60.0f);
    }
    return done();
  }
  /// The finger goes down (up) in the next frame.
  void FingerDown() {
    _script.AddDown(Time::frameCount() + 1);
    _input->SetScript(_script);
  }
  void FingerUp() {
    _script.AddUp(Time::frameCount() + 1);
    _input->SetScript(_script);
  }

  /// Registers `spec` as the built-in level `index` (template "Levels/World1/Level{index+1:000}").
  static void RegisterLevel(int index, LevelSpec spec) {
    char path[64];
    std::snprintf(path, sizeof path, "Levels/World1/Level%03d", index + 1);
    Templates::Register(path, [spec](Transform* parent) {
      World::BuildScope scope;
      GameObject* level = GameObject::Create("Level", parent);
      auto* setting = level->AddComponent<LevelSetting>();
      setting->levelBounds = spec.bounds;
      GameObject* start = GameObject::Create("Start", level->transform());
      start->transform()->setPosition(spec.start);
      start->transform()->setLocalEulerAngles({0, 0, spec.startRotation});
      start->AddComponent<StartPoint>();
      for (auto& w : spec.walls) {
        GameObject* o = GameObject::Create("Wall", level->transform());
        o->setLayer(w.layer);
        o->transform()->setPosition(w.center);
        o->AddComponent<BoxCollider2D>()->setSize(w.size);
      }
      for (auto& s : spec.spikes) {
        GameObject* o = GameObject::Create("Spike", level->transform());
        o->setLayer(PlayLayers::Item);
        o->transform()->setPosition(s.center);
        auto* c = o->AddComponent<BoxCollider2D>();
        c->setSize(s.size);
        c->setIsTrigger(true);
        o->AddComponent<TestSpike>();
      }
      for (Vec2 g : spec.goals) {
        GameObject* o = Templates::Instantiate("Items/Goal", level->transform());
        o->transform()->setPosition(g);
      }
      for (Vec2 c : spec.checkpoints) {
        GameObject* o = Templates::Instantiate("Items/Checkpoint0", level->transform());
        o->transform()->setPosition(c);
      }
      if (spec.extra) spec.extra(level, setting);
      return level;
    });
  }

  /// Stores `index` as the current (unlocked) level and loads the play scene, then runs its first frame.
  void LoadLevel(int index) {
    UserDefault::setCurrentLevel(index);
    UserDefault::unlockLevel(index);
    ASSERT_TRUE(Scenes::LoadImmediate("Level_Scene"));
    Frames(1);
  }
  /// Ends the level-start pan with a tap (the player is released), and lets the tap go.
  void SkipPan() {
    FingerDown();
    Frames(1);
    FingerUp();
    Frames(1);
  }
  PlayerController* Player() const { return PlayerController::instance; }
  VelocityProbe* AddProbe() {
    auto* probe = GameObject::Create("Probe")->AddComponent<VelocityProbe>();
    probe->player = Player();
    return probe;
  }
  /// A flat floor from x = -2 to 58 (top at y = 0) with walls at both ends, start at (0, 0.4).
  static LevelSpec FlatLevel() {
    LevelSpec s;
    s.start = {0, 0.4f, 0};
    s.walls = {{{28, -0.32f}, {60, 0.64f}}, {{-2.32f, 2}, {0.64f, 5}}, {{58.32f, 2}, {0.64f, 5}}};
    s.bounds = {{28, 1, 0}, {31, 4, 0}};
    return s;
  }
  /// Loads `spec` as level 0, skips the pan and waits until the player stands.
  void StartOn(LevelSpec spec) {
    RegisterLevel(0, std::move(spec));
    LoadLevel(0);
    ASSERT_NE(Player(), nullptr);
    SkipPan();
    ASSERT_TRUE(Player()->enabled());
  }
  void WaitGrounded() { ASSERT_TRUE(FramesUntil([&] { return Player()->IsInGround(); }, 120)); }
  int EventCount(const std::string& name) const {
    int n = 0;
    for (auto& e : sink->Names()) n += e == name;
    return n;
  }
  Vec2 PlayerVelocity() const { return Player()->physicsBody->velocity(); }
  Vec3 PlayerPos() const { return Player()->transform()->position(); }
  int CountLines(std::string_view prefix) const {
    int n = 0;
    for (auto& l : lines) n += l.rfind(prefix, 0) == 0;
    return n;
  }

  std::shared_ptr<RecordingSink> sink;
  FakePlayServices play;
  FakeFlowServices flow;
  std::vector<std::string> lines;

 private:
  TempDir _dir;
  Debug::ListenerId _listener = 0;
  InputSystem* _input = nullptr;
  InputScript _script;
};

}  // namespace umb::test
