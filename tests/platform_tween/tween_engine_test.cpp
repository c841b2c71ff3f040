#include <gtest/gtest.h>

#include <vector>

#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/time.h"
#include "platform/tween/tween_system.h"
#include "platform/tween/tweens.h"

namespace umb {
namespace {

class TweenEngineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Engine::Instance().RemoveAllSystems();
    Engine::Instance().ResetWorld();
    Engine::Instance().AddSystem(std::make_unique<TweenSystem>());
    TweenManager::Instance().KillAll();
  }
  void TearDown() override {
    Time::setTimeScale(1);
    TweenManager::Instance().KillAll();
    Engine::Instance().RemoveAllSystems();
    Engine::Instance().ResetWorld();
  }
};

TEST_F(TweenEngineTest, UnscaledTweenRunsInTheFrameLoopAtTimeScaleZero) {
  float ui = 0, world = 0;
  Tweens::FromTo([&](const float& v) { ui = v; }, 0.0f, 1.0f, 0.5f)->SetEase(Ease::Linear)->SetUnscaled();
  Tweens::FromTo([&](const float& v) { world = v; }, 0.0f, 1.0f, 0.5f)->SetEase(Ease::Linear);
  Time::setTimeScale(0);
  for (int i = 0; i < 15; ++i) Engine::Instance().Step(1.0f / 60);
  EXPECT_NEAR(ui, 0.5f, 0.02f);
  EXPECT_EQ(world, 0);
  Time::setTimeScale(1);
  for (int i = 0; i < 15; ++i) Engine::Instance().Step(1.0f / 60);
  EXPECT_FLOAT_EQ(ui, 1);
  EXPECT_NEAR(world, 0.5f, 0.02f);
}

TEST_F(TweenEngineTest, TweenOfADestroyedObjectIsDroppedWithoutCallbacks) {
  GameObject* go = GameObject::Create("fader");
  Transform* tr = go->transform();
  bool called = false;
  auto t = Tweens::FromTo([tr](const Vec3& p) { tr->setLocalPosition(p); }, Vec3{0, 0, 0}, Vec3{1, 0, 0}, 1.0f);
  t->SetTarget(go)->OnKill([&] { called = true; })->OnComplete([&] { called = true; });
  Engine::Instance().Step(1.0f / 60);
  EXPECT_TRUE(t->isActive());
  Destroy(go);
  Engine::Instance().Step(1.0f / 60);  // the setter would now write into a freed transform
  Engine::Instance().Step(1.0f / 60);
  EXPECT_FALSE(t->isActive());
  EXPECT_FALSE(called);
  EXPECT_EQ(TweenManager::Instance().ActiveCount(), 0);
}

// Memory reuse: an object built where a destroyed one was freed is not the tween's target. The world hands
// freed object memory out again first, so the reuse happens in every build, the sanitizer build included.
TEST_F(TweenEngineTest, ANewObjectAtAFreedTargetsAddressGetsNoTweens) {
  GameObject* go = GameObject::Create("old");
  Transform* tr = go->transform();
  auto t = Tweens::FromTo([tr](const Vec3& p) { tr->setLocalPosition(p); }, Vec3{0, 0, 0}, Vec3{5, 0, 0}, 1.0f);
  t->SetTarget(go);
  Engine::Instance().RemoveAllSystems();  // no tween step between the free and the reuse
  Destroy(go);
  Engine::Instance().Step(1.0f / 60);
  GameObject* reused = GameObject::Create("new");
  ASSERT_EQ(reused, go) << "the freed object's memory is used again at once";
  Engine::Instance().AddSystem(std::make_unique<TweenSystem>());
  Engine::Instance().Step(1.0f / 60);
  EXPECT_FALSE(t->isActive());
  EXPECT_EQ(reused->transform()->localPosition().x, 0);
}

}  // namespace
}  // namespace umb
