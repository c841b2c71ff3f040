/*
 * Checks when coroutines, delayed calls, end-of-frame work and posted work run relative to the
 * frames a test steps by hand. Routines append numbers to a vector owned by the test, so its
 * contents show both how far each one got and in what order. That vector is passed by reference
 * and must outlive the routines.
 */
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "platform/engine/engine.h"
#include "platform/engine/event.h"
#include "platform/engine/main_thread_queue.h"
#include "platform/engine/time.h"
#include "platform/engine/world.h"

namespace umb {
namespace {

class Host : public Component {};

class RoutineTest : public ::testing::Test {
 protected:
  void SetUp() override { Engine::Instance().ResetWorld(); }
  void TearDown() override { Engine::Instance().ResetWorld(); }
  static void Frames(int n) {
    for (int i = 0; i < n; ++i) Engine::Instance().Step(1.0f / 60.0f);
  }
};

Routine Scaled(std::vector<int>& out, float seconds) {
  out.push_back(1);
  co_await WaitForSeconds{seconds};
  out.push_back(2);
}

Routine Real(std::vector<int>& out, float seconds) {
  co_await WaitForSecondsRealtime{seconds};
  out.push_back(3);
}

Routine Child(std::vector<int>& out) {
  co_await NextFrame{};
  out.push_back(10);
}

Routine Parent(std::vector<int>& out) {
  co_await Child(out);
  out.push_back(11);
  co_await WaitForEndOfFrame{};
  out.push_back(12);
}

TEST_F(RoutineTest, ScaledWaitsFreezeAtTimeScaleZeroRealWaitsDoNot) {
  GameObject* go = GameObject::Create("h");
  auto* host = go->AddComponent<Host>();
  std::vector<int> out;
  host->StartCoroutine(Scaled(out, 0.5f));
  host->StartCoroutine(Real(out, 0.5f));
  EXPECT_EQ(out, (std::vector<int>{1}));  // ran up to its first wait at once
  Time::setTimeScale(0);
  // One second of frames is enough for the real wait of 0.5 s, while the scaled wait makes no
  // progress at scale 0.
  Frames(60);
  EXPECT_EQ(out, (std::vector<int>{1, 3}));
  Time::setTimeScale(1);
  // 29 frames come to about 0.483 s and 31 to about 0.517 s. Stopping at either side of 0.5 s
  // keeps rounding at exactly 30 frames out of the result.
  Frames(29);
  EXPECT_EQ(out, (std::vector<int>{1, 3}));
  Frames(2);
  EXPECT_EQ(out, (std::vector<int>{1, 3, 2}));
}

TEST_F(RoutineTest, NestedRoutinesAndEndOfFrame) {
  auto* host = GameObject::Create("h")->AddComponent<Host>();
  std::vector<int> out;
  host->StartCoroutine(Parent(out));
  EXPECT_TRUE(out.empty());
  Frames(1);
  // One frame carries the whole chain: the child resumes, its end lets the parent go on at once,
  // and the parent's last wait ends with that same frame.
  EXPECT_EQ(out, (std::vector<int>{10, 11, 12}));
}

TEST_F(RoutineTest, RoutinesEndWithOwnerDestroyedOrSwitchedOff) {
  GameObject* a = GameObject::Create("a");
  GameObject* b = GameObject::Create("b");
  std::vector<int> out;
  a->AddComponent<Host>()->StartCoroutine(Scaled(out, 0.1f));
  b->AddComponent<Host>()->StartCoroutine(Scaled(out, 0.1f));
  Destroy(a);
  b->SetActive(false);
  // Switching the object back on does not revive a routine that switching it off has ended, so
  // neither routine gets to add its 2.
  b->SetActive(true);
  Frames(20);
  EXPECT_EQ(out, (std::vector<int>{1, 1}));
  EXPECT_EQ(RoutineScheduler::Instance().Count(), 0u);
}

TEST_F(RoutineTest, InvokeAndEndOfFrameCallsAndMainThreadQueue) {
  auto* host = GameObject::Create("h")->AddComponent<Host>();
  int invoked = 0, endOfFrame = 0, posted = 0;
  host->Invoke([&] { ++invoked; }, 0.1f);
  Engine::Instance().RunAtEndOfFrame([&] { ++endOfFrame; });
  std::thread worker([&] { MainThreadQueue::Instance().Post([&] { ++posted; }); });
  // Joined before the check, so the work is certainly posted and a count of 0 means that posting
  // alone does not run it.
  worker.join();
  EXPECT_EQ(posted, 0);  // only the frame loop runs posted work
  Frames(1);
  EXPECT_EQ(endOfFrame, 1);
  EXPECT_EQ(posted, 1);
  // Seven frames in all, about 0.117 s, take the clock past the 0.1 s delay.
  Frames(6);
  EXPECT_EQ(invoked, 1);
}

TEST(EventTest, ListenersAddRemoveRaise) {
  Event<int> e;
  int sum = 0;
  auto id = e.AddListener([&](int v) { sum += v; });
  e.AddListener([&](int v) { sum += 10 * v; });
  e.Invoke(1);
  e.RemoveListener(id);
  e.Invoke(2);
  // The first call reaches both listeners and adds 1 + 10; the second reaches only the one that is
  // left and adds 10 * 2.
  EXPECT_EQ(sum, 1 + 10 + 20);
}

}  // namespace
}  // namespace umb
