/*
 * Drives tweens with hand-picked time steps and compares the animated variable with the value its
 * curve should have at that moment. The tests build tweens with the Tweens helpers, chain options
 * onto the returned handle, then advance the shared TweenManager without an engine or frame loop.
 * That manager outlives each test, so the fixture empties it before and after. The getters and
 * setters capture test locals or fixture members, and a tween left running would call them after
 * those are gone.
 */
#include "platform/tween/tweens.h"

#include <gtest/gtest.h>

#include <cmath>

namespace umb {
namespace {

class TweenTest : public ::testing::Test {
 protected:
  void SetUp() override { TweenManager::Instance().KillAll(); }
  void TearDown() override { TweenManager::Instance().KillAll(); }
  // Passes one dt as both scaled and unscaled time. Tests that need the two to differ call Update
  // themselves.
  static void Step(float dt) { TweenManager::Instance().Update(dt, dt); }

  float value = 0;
  // Both functions capture this, so tweens built from them read and write the fixture's value and
  // must not outlive the fixture.
  std::function<float()> get = [this] { return value; };
  std::function<void(const float&)> set = [this](const float& v) { value = v; };
};

TEST_F(TweenTest, RunsToItsEndAndCompletesOnce) {
  int completes = 0, kills = 0;
  auto t = Tweens::To(get, set, 10.0f, 1.0f);
  t->SetEase(Ease::Linear)->OnComplete([&] { ++completes; })->OnKill([&] { ++kills; });
  Step(0.5f);
  EXPECT_NEAR(value, 5, 1e-4);
  EXPECT_TRUE(t->isActive());
  // The total is now 1.2 s on a 1 s tween: the excess is cut off and the value lands on exactly
  // 10.
  Step(0.7f);
  EXPECT_FLOAT_EQ(value, 10);
  EXPECT_FALSE(t->isActive());
  EXPECT_TRUE(t->isComplete());
  // Overwriting the value shows that a finished tween no longer calls its setter; otherwise the
  // next step would bring back 10.
  value = 3;
  Step(1);
  EXPECT_EQ(value, 3);
  EXPECT_EQ(completes, 1);
  EXPECT_EQ(kills, 1);
  EXPECT_EQ(TweenManager::Instance().ActiveCount(), 0);
}

TEST_F(TweenTest, DelayWaitsAndStartValueIsReadWhenItEnds) {
  int starts = 0;
  auto t = Tweens::To(get, set, 10.0f, 1.0f);
  t->SetEase("linear")->SetDelay(0.5f)->OnStart([&] { ++starts; });
  Step(0.4f);
  EXPECT_EQ(value, 0);
  EXPECT_EQ(starts, 0);
  value = 6;  // moved during the delay: the tween starts from here
  // The first 0.1 s uses up the delay and the other 0.5 s already counts for the tween: 6 + (10 -
  // 6) * 0.5 = 8.
  Step(0.1f + 0.5f);
  EXPECT_EQ(starts, 1);
  EXPECT_NEAR(value, 8, 1e-3);
  Step(0.5f);
  EXPECT_FLOAT_EQ(value, 10);
}

TEST_F(TweenTest, FromToAppliesItsStartAtOnceEvenWhenDelayed) {
  Rgba colour{0, 0, 0, 0};
  auto t = Tweens::FromTo([&](const Rgba& c) { colour = c; }, Rgba{1, 0, 0, 0}, Rgba{0, 1, 0, 1}, 1.0f);
  t->SetEase(Ease::Linear)->SetDelay(1);
  // No step has run yet, so this value can only come from FromTo itself, and the delay set
  // afterwards does not undo it.
  EXPECT_EQ(colour, (Rgba{1, 0, 0, 0}));
  Step(1.5f);
  EXPECT_NEAR(colour.r, 0.5f, 1e-4);
  EXPECT_NEAR(colour.g, 0.5f, 1e-4);
  EXPECT_NEAR(colour.a, 0.5f, 1e-4);

  Vec3 pos;
  Tweens::FromTo([&](const Vec3& p) { pos = p; }, Vec3{0, 0, 0}, Vec3{2, -4, 1}, 2.0f)->SetEase(Ease::Linear);
  Step(1);
  EXPECT_EQ(pos, (Vec3{1, -2, 0.5f}));
}

TEST_F(TweenTest, YoyoGoesForwardThenBack) {
  int steps = 0;
  Tweens::To(get, set, 1.0f, 1.0f)->SetEase(Ease::InQuad)->SetLoops(2, LoopType::Yoyo)->OnStepComplete([&] { ++steps; });
  Step(0.5f);
  EXPECT_NEAR(value, 0.25f, 1e-4);
  Step(0.75f);  // 1.25: a quarter of the way back, retracing the same curve
  // The ease runs on mirrored time, 1 - 0.25 = 0.75, which gives 0.75 * 0.75 = 0.5625. Easing the
  // way back afresh would give 1 - 0.0625 = 0.9375 instead.
  EXPECT_NEAR(value, EaseValue(Ease::InQuad, 0.75f), 1e-4);
  EXPECT_EQ(steps, 1);
  Step(1);  // ends back at the start
  EXPECT_FLOAT_EQ(value, 0);
  // The way there and the way back count as one loop each, so two Yoyo loops make one round trip.
  EXPECT_EQ(steps, 2);
}

TEST_F(TweenTest, RestartLoopsAndLargeStepsCountEveryCycle) {
  int steps = 0;
  auto t = Tweens::To(get, set, 1.0f, 1.0f);
  t->SetEase(Ease::Linear)->SetLoops(3, LoopType::Restart)->OnStepComplete([&] { ++steps; });
  Step(1.25f);
  EXPECT_NEAR(value, 0.25f, 1e-4);
  Step(10);  // one long frame passes both remaining cycles
  // A Restart tween rests on its end value after the last cycle and does not jump back to the
  // start.
  EXPECT_FLOAT_EQ(value, 1);
  EXPECT_EQ(steps, 3);
  EXPECT_EQ(t->completedLoops(), 3);
  EXPECT_FALSE(t->isActive());
}

TEST_F(TweenTest, EndlessYoyoKeepsGoingAndCompletesAtTheEndOfItsCycle) {
  bool completed = false;
  auto t = Tweens::To(get, set, 1.0f, 1.0f);
  t->SetEase(Ease::Linear)->SetLoops(-1, LoopType::Yoyo)->OnComplete([&] { completed = true; });
  // A thousand float additions gather rounding error, hence the wider tolerance of 1e-2 below.
  for (int i = 0; i < 1000; ++i) Step(0.1f);  // 100 s: an even cycle boundary
  Step(0.25f);
  EXPECT_TRUE(t->isActive());
  EXPECT_NEAR(value, 0.25f, 1e-2);
  Step(1.0f);  // into an odd (backward) cycle
  EXPECT_NEAR(value, 0.75f, 1e-2);
  // An endless tween has no last cycle, so completing it means finishing the current one.
  t->Kill(true);
  EXPECT_TRUE(completed);
  EXPECT_FLOAT_EQ(value, 0);  // the end of a backward cycle is the start value
}

TEST_F(TweenTest, KillWithOrWithoutCompleting) {
  int completes = 0, kills = 0;
  auto a = Tweens::To(get, set, 10.0f, 1.0f);
  a->SetEase(Ease::Linear)->OnComplete([&] { ++completes; })->OnKill([&] { ++kills; });
  Step(0.3f);
  a->Kill();
  EXPECT_NEAR(value, 3, 1e-4);  // stays where it was
  EXPECT_EQ(completes, 0);
  EXPECT_EQ(kills, 1);
  Step(1);
  EXPECT_NEAR(value, 3, 1e-4);

  float other = 0;
  auto b = Tweens::To<float>([&] { return other; }, [&](const float& v) { other = v; }, 5.0f, 1.0f);
  b->SetDelay(2)->OnComplete([&] { ++completes; });
  b->Kill(true);  // even before its delay has passed
  EXPECT_FLOAT_EQ(other, 5);
  EXPECT_EQ(completes, 1);
  b->Kill(true);  // a second kill does nothing
  EXPECT_EQ(completes, 1);
}

TEST_F(TweenTest, UnscaledTweenRunsWhileTimeIsPaused) {
  float scaled = 0;
  Tweens::To(get, set, 1.0f, 1.0f)->SetEase(Ease::Linear)->SetUnscaled();
  Tweens::To<float>([&] { return scaled; }, [&](const float& v) { scaled = v; }, 1.0f, 1.0f)->SetEase(Ease::Linear);
  // 30 updates of 1/60 s make 0.5 s of unscaled time, while the scaled time stays at zero.
  for (int i = 0; i < 30; ++i) TweenManager::Instance().Update(0, 1.0f / 60);
  EXPECT_NEAR(value, 0.5f, 1e-3);
  EXPECT_EQ(scaled, 0);
  bool fired = false;
  Tweens::DelayedCall(0.1f, [&] { fired = true; }, true);
  TweenManager::Instance().Update(0, 0.05f);
  EXPECT_FALSE(fired);
  TweenManager::Instance().Update(0, 0.06f);
  EXPECT_TRUE(fired);
}

TEST_F(TweenTest, KillTargetStopsOnlyThatOwnersTweens) {
  int owner = 0, stranger = 0;
  float b = 0;
  // The target is only an address used to group tweens; here it is a plain int that no tween
  // writes to.
  Tweens::To(get, set, 1.0f, 1.0f)->SetTarget(&owner);
  Tweens::To(get, set, 2.0f, 1.0f)->SetTarget(&owner);
  auto keep = Tweens::To<float>([&] { return b; }, [&](const float& v) { b = v; }, 1.0f, 1.0f);
  keep->SetTarget(&stranger);
  EXPECT_TRUE(TweenManager::Instance().IsTweening(&owner));
  EXPECT_EQ(TweenManager::Instance().KillTarget(&owner), 2);
  EXPECT_FALSE(TweenManager::Instance().IsTweening(&owner));
  Step(0.5f);
  EXPECT_EQ(value, 0);
  EXPECT_GT(b, 0);
  EXPECT_TRUE(keep->isActive());
}

TEST_F(TweenTest, CallbacksMayStartAndKillTweensDuringUpdate) {
  float second = 0;
  // Lasts 5 s, so within this test only the Kill in the callback can end it.
  TweenPtr victim = Tweens::To<float>([] { return 0.0f; }, [&](const float&) {}, 1.0f, 5.0f);
  // The callback runs inside Update, so the manager must cope with its set of tweens shrinking and
  // growing while it works through them.
  Tweens::To(get, set, 1.0f, 0.1f)->OnComplete([&] {
    victim->Kill();
    Tweens::To<float>([&] { return second; }, [&](const float& v) { second = v; }, 1.0f, 0.1f);
  });
  Step(0.2f);
  EXPECT_FALSE(victim->isActive());
  EXPECT_EQ(second, 0);  // the new tween starts on the next frame
  Step(0.2f);
  EXPECT_FLOAT_EQ(second, 1);
  EXPECT_EQ(TweenManager::Instance().ActiveCount(), 0);
}

TEST_F(TweenTest, ZeroDurationLandsOnTheEndAtTheFirstUpdate) {
  bool done = false;
  Tweens::To(get, set, 4.0f, 0.0f)->OnComplete([&] { done = true; });
  EXPECT_FALSE(done);
  Step(0.016f);
  EXPECT_TRUE(done);
  EXPECT_FLOAT_EQ(value, 4);
}

TEST_F(TweenTest, RotationTakesTheShortWayUnlessAskedNot) {
  value = 350;
  auto fast = Tweens::RotateZ(get, set, 10.0f, 1.0f);
  fast->SetEase(Ease::Linear);
  Step(0.5f);
  // From 350 to 10 the short way is +20 degrees, so the angle runs on to 370 instead of wrapping
  // at 360.
  EXPECT_NEAR(value, 360, 1e-3);
  Step(0.5f);
  EXPECT_NEAR(value, 370, 1e-3);

  value = 0;
  // Beyond360 takes the target literally: two full turns, of which half the time covers 360
  // degrees.
  Tweens::RotateZ(get, set, 720.0f, 1.0f, RotateMode::Beyond360)->SetEase(Ease::Linear);
  Step(0.5f);
  EXPECT_NEAR(value, 360, 1e-3);
  EXPECT_NEAR(RotateTween::ShortestTarget(10, 350), -10, 1e-4);
  // At exactly half a turn both ways are equally long, and the positive one is taken.
  EXPECT_NEAR(RotateTween::ShortestTarget(0, 180), 180, 1e-4);
}

TEST_F(TweenTest, UnknownEaseNameIsAnError) {
  auto t = Tweens::To(get, set, 1.0f, 1.0f);
  EXPECT_THROW(t->SetEase("wobbly"), std::invalid_argument);
}

}  // namespace
}  // namespace umb
