#pragma once
#include <gtest/gtest.h>

#include <memory>

#include "platform/engine/engine.h"
#include "platform/engine/engine_system.h"
#include "platform/engine/scenes.h"
#include "platform/engine/time.h"
#include "platform/input/input.h"
#include "platform/tween/tween_manager.h"
#include "platform/tween/tween_system.h"
#include "platform/ui/event_system.h"
#include "platform/ui/rect_transform.h"
#include "support/ui_touch.h"
#include "ui/dialogs/dialog_flow_services.h"
#include "ui/dialogs/dialog_templates.h"

namespace umb::test {

/// Starts each frame's input the way the input system does, then adds what the test queued.
class ScriptedInput : public EngineSystem {
 public:
  int Order() const override { return -10; }
  void PollInput() override {
    Input::BeginFrame();
    if (back) Input::PressBack();
    back = false;
  }
  bool back = false;
};

/// A headless frame loop with tweens, interface events and the dialog templates; frames of 1/60 s. The scene
/// flow is installed with the dialogs' side of it, `flow`.
class DialogTestEnv : public ::testing::Test {
 protected:
  void SetUp() override {
    Engine& e = Engine::Instance();
    e.ResetWorld();
    TweenManager::Instance().KillAll();
    if (!e.GetSystem<ScriptedInput>()) e.AddSystem(std::make_unique<ScriptedInput>());
    if (!e.GetSystem<TweenSystem>()) e.AddSystem(std::make_unique<TweenSystem>());
    if (!e.GetSystem<EventSystem>()) e.AddSystem(std::make_unique<EventSystem>());
    RegisterDialogTemplates();
    InstallSceneFlow(flow);
  }
  void TearDown() override {
    Engine::Instance().ResetWorld();
    TweenManager::Instance().KillAll();
    UninstallSceneFlow();
    Time::setTimeScale(1);
  }
  static void Frames(int n) {
    for (int i = 0; i < n; ++i) Engine::Instance().Step(1.0f / 60);
  }
  static void Seconds(float s) { Frames(static_cast<int>(s * 60 + 0.5f)); }
  DialogFlowServices flow;
  static void PressBack() {
    Engine::Instance().GetSystem<ScriptedInput>()->back = true;
    Frames(1);
  }
  /// A real touch, pressed and released on the element's centre.
  static void Tap(GameObject* element) {
    TapElement(element);
  }
};

}  // namespace umb::test
