/*
 * Drives MoveObjectAction through the headless world in fixed 0.02 s steps and checks where the
 * mover stands, how fast it goes and which events it raises. MakeMover builds an initialised mover
 * at (1, 2, 0), Count hooks counters to its events, and Visits turns a run into the list of
 * elements reached. Tests that change the direction, start index or start delay afterwards call
 * DoInitialize again before stepping. Many step counts include one extra step, because the first
 * step only takes element 0 and the travel begins with the next.
 */
#include "play/motion/move_object_action.h"

#include <vector>

#include "motion_fixture.h"
#include "play/scene_object_manager.h"

namespace umb {
namespace {

using Cycle = MoveObjectAction::CycleOptions;

// Plain handles plus event counters. Nothing here deletes the object; the fixture's world reset
// deals with it.
struct Mover {
  GameObject* go;
  MoveObjectAction* m;
  int starts = 0, ends = 0, resets = 0;
};

/// A mover at `origin` over `path` (offsets), initialised after its fields are set, as a builder does.
Mover MakeMover(std::vector<MoveElement> path, Cycle cycle, MoveTrigger trigger = MoveTrigger::Auto,
                Vec3 origin = {1, 2, 0}) {
  Mover r{GameObject::Create("mover"), nullptr};
  r.go->transform()->setPosition(origin);
  r.m = r.go->AddComponent<MoveObjectAction>();
  r.m->PathElements = std::move(path);
  r.m->CycleOption = cycle;
  r.m->moveTrigger = trigger;
  r.m->ResetUpdateStartPosition();
  r.m->DoInitialize();
  return r;
}

// The listeners hold a reference to r, so the Mover must already be at its final address and must
// outlive every event. Call this on the test's own local, not on a temporary or on an element of a
// vector that may still grow.
void Count(Mover& r) {
  r.m->MoveStartEvent().AddListener([&r] { ++r.starts; });
  r.m->MoveEndEvent().AddListener([&r] { ++r.ends; });
  r.m->MoveResetEvent().AddListener([&r] { ++r.resets; });
}

/// Element indices in the order the mover reaches them, over `steps` physics steps.
std::vector<int> Visits(MoveObjectAction* m, int steps) {
  std::vector<int> out;
  // Path elements are offsets, so they are compared with the position only after adding this
  // start, read once before the run.
  Vec3 origin = m->GetOriginalTransformPosition();
  int last = -1;
  for (int i = 0; i < steps; ++i) {
    // Calls the engine directly because Step is a protected member of the fixture and out of reach
    // of a free function.
    Engine::Instance().Step(0.02f);
    for (size_t k = 0; k < m->PathElements.size(); ++k)
      if ((m->transform()->position() - (origin + m->PathElements[k].Position)).Length() < 1e-3f) {
        // Folds consecutive samples on the same element into one visit, so a mover that waits or
        // stops there is listed once. Positions are sampled only after each step, so an element
        // counts when a step ends on it.
        if (static_cast<int>(k) != last) out.push_back(static_cast<int>(k));
        last = static_cast<int>(k);
      }
  }
  return out;
}

/// Elements 0..n-1 at x = 0, 1, 2, ... alternating up and down, so that no leg passes over another element.
std::vector<MoveElement> Line(int n, float speed = 5) {
  std::vector<MoveElement> p;
  // With n = 3 the elements are (0, 0), (1, 0.5) and (2, 0). The closing leg of a loop, from (2,
  // 0) to (0, 0), passes half a unit below element 1, so Visits does not report it.
  for (int i = 0; i < n; ++i) p.emplace_back(Vec3{static_cast<float>(i), (i % 2) * 0.5f, 0}, 0.0f, speed);
  return p;
}

TEST_F(MotionTest, CycleRulesVisitElementsInTheirOrder) {
  struct Case { Cycle cycle; MoveObjectAction::MovementDirection dir; std::vector<int> expected; };
  using D = MoveObjectAction::MovementDirection;
  // BackAndForth turns at an end without listing it twice. A descending loop starts on 0 and wraps
  // at once to the last element, which gives 0, 2, 1.
  const Case cases[] = {
      {Cycle::BackAndForth, D::Ascending, {0, 1, 2, 1, 0, 1, 2}},
      {Cycle::Loop, D::Ascending, {0, 1, 2, 0, 1, 2}},
      {Cycle::Loop, D::Descending, {0, 2, 1, 0, 2, 1}},
      {Cycle::OnlyOnce, D::Ascending, {0, 1, 2}},
      {Cycle::StopAtBounds, D::Ascending, {0, 1, 2}},
  };
  for (const Case& c : cases) {
    Engine::Instance().ResetWorld();
    Mover r = MakeMover(Line(3, 10), c.cycle);
    r.m->LoopInitialMovementDirection = c.dir;
    // MakeMover has already initialised with the default direction, so the new one needs a second
    // initialisation.
    r.m->DoInitialize();
    std::vector<int> v = Visits(r.m, 200);
    // Endless cycles give more visits than listed, so the tail is cut. The min matters for a run
    // that is too short: growing the vector would pad it with zeros, and 0 is a valid element
    // index.
    v.resize(std::min(v.size(), c.expected.size()));
    EXPECT_EQ(v, c.expected) << "cycle " << static_cast<int>(c.cycle) << " dir " << static_cast<int>(c.dir);
  }
}

TEST_F(MotionTest, OneElementPathNeverMovesNorEnds) {
  Mover r = MakeMover({MoveElement({0.5f, 0, 0}, 0, 1)}, Cycle::OnlyOnce);
  Count(r);
  Vec3 placed = r.go->transform()->position();
  EXPECT_TRUE(Near(placed, {1.5f, 2, 0}));
  Step(100);
  EXPECT_TRUE(Near(r.go->transform()->position(), placed));
  EXPECT_FALSE(r.m->IsEndReached());
  EXPECT_EQ(r.ends, 0);
}

TEST_F(MotionTest, OnlyOnceRaisesOneEndOnReachingTheLastAndIgnoresActivateUntilReset) {
  Mover r = MakeMover({MoveElement({0, 0, 0}, 0, 1), MoveElement({1, 0, 0}, 0, 1)}, Cycle::OnlyOnce);
  Count(r);
  Step(50);  // one step to take element 0, then 1 unit at 1 u/s takes 50 steps of 0.02 s
  EXPECT_EQ(r.ends, 0);
  EXPECT_GT(r.m->CurrentSpeed().x, 0.9f);
  Step(1);
  EXPECT_EQ(r.ends, 1);
  EXPECT_TRUE(Near(r.go->transform()->position(), {2, 2, 0}));
  EXPECT_EQ(r.m->CurrentSpeed(), Vec3{});
  r.m->Activate();
  Step(60);
  EXPECT_EQ(r.ends, 1);
  EXPECT_EQ(r.starts, 1);  // the Start event only; Activate at the end raises nothing
  EXPECT_TRUE(Near(r.go->transform()->position(), {2, 2, 0}));
  r.m->DoReset();
  EXPECT_TRUE(Near(r.go->transform()->position(), {1, 2, 0}));
  EXPECT_EQ(r.resets, 1);
  // The same 50 + 1 steps as the first run, so the reset has to restart the path from element 0 in
  // full.
  Step(51);
  EXPECT_EQ(r.ends, 2);
}

// Going down from element 0 there is nowhere to go, so the end is reached and reported on the very
// first step, without movement.
TEST_F(MotionTest, StopAtBoundsDescendingStopsOnTheFirstElement) {
  Mover r = MakeMover(Line(3), Cycle::StopAtBounds);
  Count(r);
  r.m->LoopInitialMovementDirection = MoveObjectAction::MovementDirection::Descending;
  r.m->DoInitialize();
  Step(1);
  EXPECT_TRUE(r.m->IsEndReached());
  EXPECT_EQ(r.ends, 1);
  Step(50);
  EXPECT_TRUE(Near(r.go->transform()->position(), {1, 2, 0}));
}

TEST_F(MotionTest, StartIndexTwoPlacesOnElementTwoAndGoesOnToThree) {
  Mover r = MakeMover(Line(4, 1), Cycle::BackAndForth);
  r.m->SetStartIndex(2);
  r.m->DoInitialize();
  EXPECT_TRUE(Near(r.go->transform()->position(), {3, 2, 0}));
  Step(10);
  EXPECT_GT(r.go->transform()->position().x, 3.1f);
  // At 1 unit/s, 1.118 units take 56 steps. With the first step that only takes element 2 this
  // makes 57, that is 10 + 47, so the arrival falls on the last step and the index has already
  // turned back to 2.
  Step(47);  // the leg from (3, 2) to (4, 2.5) is 1.118 long
  EXPECT_TRUE(Near(r.go->transform()->position(), {4, 2.5f, 0}));
  EXPECT_EQ(r.m->CurrentIndex(), 2);  // back towards element 2
}

TEST_F(MotionTest, WaitsStartDelayThenElementDelayAndLegsUseTheSpeedOfTheElementLeft) {
  Mover r = MakeMover({MoveElement({0, 0, 0}, 0.2f, 2), MoveElement({1, 0, 0}, 0, 1)}, Cycle::Loop);
  r.m->startDelay = 0.1f;
  r.m->DoInitialize();
  Step(14);  // 0.1 start delay and 0.2 delay of element 0: still (the wait runs down to 0.02 s left)
  EXPECT_TRUE(Near(r.go->transform()->position(), {1, 2, 0}));
  Step(2);
  EXPECT_GT(r.go->transform()->position().x, 1.01f);
  EXPECT_NEAR(r.m->CurrentSpeed().x, 2.0f, 1e-3f);  // speed of element 0
  // The first leg needs 25 steps at 2 units/s, so after 30 more the mover is on its way back. The
  // narrow bounds around -1 rule out the speed of element 0.
  Step(30);
  EXPECT_LT(r.m->CurrentSpeed().x, -0.99f);  // back to element 0 at element 1's speed
  EXPECT_GT(r.m->CurrentSpeed().x, -1.01f);
}

TEST_F(MotionTest, EaseOutBlendsTowardsTheTargetAndArrives) {
  Mover r = MakeMover({MoveElement({0, 0, 0}, 0, 5), MoveElement({1, 0, 0}, 0, 5)}, Cycle::OnlyOnce);
  r.m->AccelerationType = MoveObjectAction::PossibleAccelerationType::EaseOut;
  // The blend factor is speed times step, 5 * 0.02 = 0.1 of the remaining distance. The first step
  // takes element 0, the second goes from 1 to 1.1, and the third adds 0.1 * 0.9 for 1.19.
  Step(2);
  EXPECT_NEAR(r.go->transform()->position().x, 1.1f, 1e-4f);  // first blend: 0.1 of the way
  Step(1);
  EXPECT_NEAR(r.go->transform()->position().x, 1.19f, 1e-4f);
  // Each step leaves nine tenths of the gap, so arrival takes far longer than the 10 steps a
  // constant 5 units/s would need.
  Step(200);
  EXPECT_TRUE(r.m->IsEndReached());
}

TEST_F(MotionTest, AfterRespawnCameraDoneMovesAtOnceWhileHitPlayerAndManualWait) {
  struct Case { MoveTrigger trigger; bool movesAfterReset; };
  const Case cases[] = {{MoveTrigger::CameraDone, true}, {MoveTrigger::HitPlayer, false}, {MoveTrigger::Manual, false},
                        {MoveTrigger::Auto, true}};
  // Runs parallel to cases: index 1 is the HitPlayer mover and index 2 the Manual one, which the
  // calls at the end rely on.
  std::vector<Mover> movers;
  for (const Case& c : cases) movers.push_back(MakeMover(Line(2, 1), Cycle::BackAndForth, c.trigger));
  Step(5);
  for (size_t i = 0; i < movers.size(); ++i)
    EXPECT_EQ(movers[i].go->transform()->position().x > 1.001f, cases[i].trigger == MoveTrigger::Auto) << i;
  PlayEvents::cameraDone().Invoke();
  for (auto& r : movers) r.m->Activate();  // the player touched every one
  Step(5);
  // The reset must forget the activations given above, so HitPlayer and Manual wait again. The
  // CameraDone mover goes on although the event is not raised a second time.
  SceneObjectManager::Instance()->DoReset();
  for (auto& r : movers) EXPECT_TRUE(Near(r.go->transform()->position(), {1, 2, 0}));
  Step(5);
  for (size_t i = 0; i < movers.size(); ++i)
    EXPECT_EQ(movers[i].go->transform()->position().x > 1.001f, cases[i].movesAfterReset) << i;
  movers[1].m->OnHitPlayer();
  movers[2].m->OnHitPlayer();  // a Manual mover waits for its zone, not for a touch
  Step(5);
  EXPECT_GT(movers[1].go->transform()->position().x, 1.001f);
  EXPECT_TRUE(Near(movers[2].go->transform()->position(), {1, 2, 0}));
}

TEST_F(MotionTest, PausedMoverKeepsItsWaitAndResumesWhereItStood) {
  Mover r = MakeMover({MoveElement({0, 0, 0}, 0, 1), MoveElement({1, 0, 0}, 0.5f, 1)}, Cycle::BackAndForth);
  Step(20);
  Vec3 mid = r.go->transform()->position();
  r.m->Pause();
  Step(100);
  EXPECT_TRUE(Near(r.go->transform()->position(), mid));
  r.m->Resume();
  // 20 + 31 steps are one to take element 0 and 50 of 0.02 units, so the arrival comes on time
  // only if the 100 paused steps added nothing.
  Step(31);  // reaches element 1 and starts its 0.5 s wait
  Vec3 atEnd = r.go->transform()->position();
  EXPECT_TRUE(Near(atEnd, {2, 2, 0}));
  float waiting = r.m->Waiting();
  r.m->Pause();
  Step(100);
  EXPECT_FLOAT_EQ(r.m->Waiting(), waiting);
  r.m->Resume();
  // Stops about one step short of the wait's end, where the mover must still stand. The three
  // steps after that cover the rest of the wait and the first movement back.
  Step(static_cast<int>(waiting / 0.02f) - 1);
  EXPECT_TRUE(Near(r.go->transform()->position(), atEnd));
  Step(3);
  EXPECT_LT(r.go->transform()->position().x, 2.0f);
}

TEST_F(MotionTest, BuilderPlacementAfterCreationBecomesTheStart) {
  // Templates are instantiated, then placed: the mover must start from the placed cell, not the origin.
  GameObject* go = GameObject::Create("trap");
  auto* m = go->AddComponent<MoveObjectAction>();  // Awake runs here, at the origin
  m->PathElements = {MoveElement({0, 0, 0}, 0, 1), MoveElement({0, 1, 0}, 0, 1)};
  // Neither ResetUpdateStartPosition nor DoInitialize is called here, so the first step has to
  // pick up both this place and the path set after Awake.
  go->transform()->setPosition({5, 5, 0});
  Step(1);
  EXPECT_TRUE(Near(m->GetOriginalTransformPosition(), {5, 5, 0}));
  Step(50);
  EXPECT_TRUE(Near(go->transform()->position(), {5, 6, 0}));
}

}  // namespace
}  // namespace umb
