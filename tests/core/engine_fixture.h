#pragma once
#include <gtest/gtest.h>

#include <functional>

#include "core/flow_services.h"
#include "core/placeholder_scenes.h"
#include "persistence/progress_fixture.h"
#include "platform/engine/engine.h"
#include "platform/engine/scenes.h"
#include "platform/engine/time.h"
#include "support/fake_services.h"

namespace umb::test {

/// A fresh progress store, a headless engine with the placeholder scenes, starting in the main menu; the scene
/// flow is installed with `flow`, which connects nothing until a test gives it a function.
class EngineFixture : public ProgressFixture {
 protected:
  void SetUp() override {
    ProgressFixture::SetUp();
    Engine::Instance().ResetWorld();
    Scenes::Clear();
    InstallSceneFlow(flow);
    RegisterPlaceholderScenes();
    ASSERT_TRUE(Scenes::LoadImmediate("_00_MenuScene"));
  }
  void TearDown() override {
    Engine::Instance().ResetWorld();
    Scenes::Clear();
    UninstallSceneFlow();
    ProgressFixture::TearDown();
  }
  void Frame() { Engine::Instance().Step(1.0f / 60.0f); }
  /// Steps frames until `done` holds; false if it did not within `maxFrames`.
  bool RunUntil(const std::function<bool()>& done, int maxFrames = 600) {
    for (int i = 0; i < maxFrames; ++i) {
      if (done()) return true;
      Frame();
    }
    return done();
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) Frame();
  }

  FakeFlowServices flow;
};

}  // namespace umb::test
