#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

#include "core/fader.h"
#include "core/flow_services.h"
#include "core/placeholder_scenes.h"
#include "persistence/user_default.h"
#include "platform/engine/engine.h"
#include "platform/engine/engine_system.h"
#include "platform/engine/game_object.h"
#include "platform/engine/scenes.h"
#include "platform/engine/time.h"
#include "platform/engine/world.h"
#include "platform/input/input.h"
#include "platform/log/debug.h"
#include "platform/tween/tween_manager.h"
#include "platform/tween/tween_system.h"
#include "platform/ui/event_system.h"
#include "platform/ui/rect_transform.h"
#include "support/fake_services.h"
#include "support/ui_touch.h"
#include "platform/ui/text.h"
#include "platform_files/temp_dir.h"
#include "services/analytics/analytics_helper.h"
#include "ui/audio/audio_manager.h"
#include "ui/dialogs/dialog_flow_services.h"
#include "ui/dialogs/confirm_dialog.h"
#include "ui/dialogs/dialog_manager.h"
#include "ui/dialogs/dialog_templates.h"
#include "menus/menu_scenes.h"

namespace umb::test {

/// This frame's keys and back key, queued by the test before the frame runs.
class MenuTestInput : public EngineSystem {
 public:
  int Order() const override { return -10; }
  void PollInput() override {
    Input::BeginFrame();
    for (KeyCode k : released) Input::KeyUp(k);
    released.clear();
    if (back) Input::PressBack();
    back = false;
    for (KeyCode k : keys) {
      Input::KeyDown(k);
      released.push_back(k);
    }
    keys.clear();
  }
  bool back = false;
  std::vector<KeyCode> keys, released;
};

class RecordingSink : public IAnalyticsSink {
 public:
  std::vector<std::pair<std::string, nlohmann::ordered_json>> events;
  std::vector<std::string> screens;
  void LogEvent(const std::string& name, const nlohmann::ordered_json& params) override {
    events.emplace_back(name, params);
  }
  void SetCurrentScreen(const std::string& screen, const std::string&) override { screens.push_back(screen); }
  bool Has(const std::string& name, const std::string& key, const std::string& value) const {
    for (auto& [n, p] : events)
      if (n == name && p.value(key, std::string()) == value) return true;
    return false;
  }
};

/// A headless frame loop with tweens, interface events and dialogs (the scene flow's dialog needs met by the
/// real ones), the menu scenes (placeholders for the rest), the audio manager, a fresh progress store and
/// analytics recorded. Frames of 1/60 s.
class MenuFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(UserDefault::OpenIn(_dir.path()));
    _listener = Debug::AddListener([this](std::string_view line) { lines.emplace_back(line); });
    Engine& e = Engine::Instance();
    e.ResetWorld();
    TweenManager::Instance().KillAll();
    if (!e.GetSystem<MenuTestInput>()) e.AddSystem(std::make_unique<MenuTestInput>());
    if (!e.GetSystem<TweenSystem>()) e.AddSystem(std::make_unique<TweenSystem>());
    if (!e.GetSystem<EventSystem>()) e.AddSystem(std::make_unique<EventSystem>());
    Input::Reset();
    Scenes::Clear();
    Templates::Clear();
    InstallSceneFlow(_dialogs);
    RegisterDialogTemplates();
    AudioManager::RegisterTemplate();
    RegisterMenuScenes(purchases);
    RegisterPlaceholderScenes();
    sink = std::make_shared<RecordingSink>();
    AnalyticsHelper::Instance().ConnectSink(sink);
    Time::setTimeScale(1);
  }
  void TearDown() override {
    Engine::Instance().ResetWorld();
    TweenManager::Instance().KillAll();
    Scenes::Clear();
    Templates::Clear();
    UninstallSceneFlow();
    AnalyticsHelper::Instance().ConnectSink(nullptr);
    Debug::RemoveListener(_listener);
    UserDefault::Close();
  }

  /// Loads `scene` now, with the audio manager the menu scenes expect, and runs its first frame.
  void Open(std::string_view scene) {
    ASSERT_TRUE(Scenes::LoadImmediate(std::string(scene)));
    if (!AudioManager::Instance()) AudioManager::CreateDefault();
    Frames(1);
  }
  void Restart() {
    UserDefault::Close();
    ASSERT_TRUE(UserDefault::OpenIn(_dir.path()));
  }
  static void Frames(int n) {
    for (int i = 0; i < n; ++i) Engine::Instance().Step(1.0f / 60);
  }
  static void Seconds(float s) { Frames(static_cast<int>(s * 60 + 0.5f)); }
  static MenuTestInput* Keys() { return Engine::Instance().GetSystem<MenuTestInput>(); }
  static void PressBack() {
    Keys()->back = true;
    Frames(1);
  }
  static void PressKey(KeyCode k) {
    Keys()->keys.push_back(k);
    Frames(1);
  }
  /// A real touch, pressed and released on the element's centre, then a frame.
  static void Tap(GameObject* element) {
    TapElement(element);
    Frames(1);
  }
  static GameObject* Find(const std::string& name) { return GameObject::Find(name); }
  /// The scene a started fade leads to, or empty.
  static std::string FadingTo() {
    Fader* f = FindObjectOfType<Fader>(true);
    return f ? f->sceneName : std::string();
  }
  /// The message of the top notice or confirm window, or empty.
  static std::string TopDialogMessage() {
    DialogManager* m = DialogManager::Instance();
    if (!m || m->DialogCount() == 0) return {};
    auto* d = dynamic_cast<ConfirmDialog*>(m->Top());
    return d ? d->Message() : std::string();
  }
  /// The effect player last given `type` is playing it.
  static bool Playing(SoundType type) {
    AudioManager* m = AudioManager::Instance();
    if (!m) return false;
    for (std::size_t i = 1; i < m->audioSources().size(); ++i) {
      AudioSource* s = m->audioSources()[i];
      if (s->isPlaying() && s->clip() == m->GetClip(type)) return true;
    }
    return false;
  }
  static void StopEffects() {
    if (AudioManager* m = AudioManager::Instance())
      for (std::size_t i = 1; i < m->audioSources().size(); ++i) m->audioSources()[i]->Stop();
  }

  std::shared_ptr<RecordingSink> sink;
  std::vector<std::string> lines;
  /// What the main menu's shop button sells through: nothing until a test gives it functions.
  FakePurchases purchases;
  TempDir _dir;

 private:
  DialogFlowServices _dialogs;
  Debug::ListenerId _listener = 0;
};

}  // namespace umb::test
