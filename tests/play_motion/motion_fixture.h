#pragma once
#include <gtest/gtest.h>

#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/time.h"
#include "play/play_events.h"

namespace umb {

/// A headless world stepped one physics step (0.02 s) per frame, so one Step is one mover step.
class MotionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Engine::Instance().RemoveAllSystems();
    Engine::Instance().ResetWorld();
    PlayEvents::ClearAll();
  }
  void TearDown() override {
    Engine::Instance().ResetWorld();
    Engine::Instance().RemoveAllSystems();
    PlayEvents::ClearAll();
    Time::setTimeScale(1);
  }
  static void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) Engine::Instance().Step(0.02f);
  }
};

inline ::testing::AssertionResult Near(Vec3 a, Vec3 b, float eps = 1e-3f) {
  if ((a - b).Length() <= eps) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "(" << a.x << ", " << a.y << ") is not near (" << b.x << ", " << b.y << ")";
}

}  // namespace umb
