/*
 * Runs the waypoint movers and checks the order of their arrivals, their waits, their snapshots,
 * and what holds or stops them. Make places each mover at (10, 0, 0) and gives it points that are
 * steps, which the mover adds up into world points. Arrivals steps the world and turns the mover's
 * waiting flag into a list of point indices, so the loop rules can be compared as plain sequences.
 * The last test takes a whole block from its template and follows it from the start hold to a
 * respawn.
 */
#include <vector>

#include "motion_fixture.h"
#include "platform/engine/scenes.h"
#include "platform/physics/collider2d.h"
#include "platform/render/sprite_renderer.h"
#include "play/motion/motion_templates.h"
#include "play/motion/move_by_resetter.h"
#include "play/motion/move_disabler.h"
#include "play/motion/move_by_action.h"
#include "play/motion/move_by_action_ad.h"
#include "play/motion/move_by_reset_action.h"
#include "play/motion/sensor_move_by_action.h"

namespace umb {
namespace {

/// Indices of the world points in the order the mover arrives at them (every arrival, repeats included),
/// the first `keep` of them.
std::vector<int> Arrivals(WaypointMover* m, int steps, size_t keep = 1000) {
  std::vector<int> out;
  // An arrival is the moment shouldDelay goes from false to true, which happens even for points
  // without a delay. A mover already waiting when the call begins is therefore not counted for
  // that point. Unlike a comparison of positions alone, this also lists a second arrival at the
  // same point.
  bool was = m->shouldDelay;
  for (int i = 0; i < steps; ++i) {
    Engine::Instance().Step(0.02f);
    if (m->shouldDelay && !was) {
      const auto& pts = m->WorldPoints();
      for (size_t k = 0; k < pts.size(); ++k)
        if ((m->transform()->position() - pts[k]).Length() < 1e-4f) out.push_back(static_cast<int>(k));
    }
    was = m->shouldDelay;
  }
  if (out.size() > keep) out.resize(keep);
  return out;
}

template <typename T>
T* Make(std::vector<Vec3> points, float speed) {
  GameObject* go = GameObject::Create("waypoints");
  go->transform()->setPosition({10, 0, 0});
  T* m = go->AddComponent<T>();
  m->points = std::move(points);
  // SensorMoveByAction takes a list of speeds and the others a single number. The compile-time
  // branch is needed because the unused assignment would otherwise have to fit the type too.
  if constexpr (std::is_same_v<T, SensorMoveByAction>) m->moveSpeed = {speed};
  else m->moveSpeed = speed;
  return m;
}

const std::vector<Vec3> kTriangle = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};  // running sum: (10,0) (11,0) (11,1)

// Both rules go from point 0 straight to the last point and then count down. Circle repeats 0, 2,
// 1. Reverse arrives twice in a row at point 2 before it goes on to 1 and 0, so the repeated 2 in
// the list is intended.
TEST_F(MotionTest, MoveByActionAdCircleAndReverseOrders) {
  auto* circle = Make<MoveByActionAd>(kTriangle, 10);
  circle->loopType = MoveLoopType::Circle;
  EXPECT_EQ(Arrivals(circle, 150, 7), (std::vector<int>{0, 2, 1, 0, 2, 1, 0}));
  Engine::Instance().ResetWorld();
  auto* reverse = Make<MoveByActionAd>(kTriangle, 10);
  reverse->loopType = MoveLoopType::Reverse;
  EXPECT_EQ(Arrivals(reverse, 150, 8), (std::vector<int>{0, 2, 2, 1, 0, 2, 2, 1}));
}

TEST_F(MotionTest, MoveByActionAdWaitsTheDelayOfThePointItArrivesAt) {
  // At 100 units/s one step covers 2 units, more than any leg here, so a leg costs a single step
  // and the count below is mostly waiting time.
  auto* m = Make<MoveByActionAd>(kTriangle, 100);
  m->loopType = MoveLoopType::Circle;
  m->delayBetweenPoints = {0.1f, 0.0f};  // shorter than the points: the last point waits nothing
  Step(1);
  Step(1);  // arrives at 0 (its own position)
  EXPECT_FLOAT_EQ(m->delayTime, 0.1f);
  // Counts only the steps taken, since the comparison comes first and ends the loop before the
  // increment. The limit of 20 keeps a mover that never arrives from hanging the test.
  int steps = 0;
  while (!Near(m->transform()->position(), {11, 1, 0}) && steps++ < 20) Step(1);
  EXPECT_EQ(steps, 7);  // the 0.1 s wait, then one leg
  EXPECT_FLOAT_EQ(m->delayTime, 0.0f);
}

TEST_F(MotionTest, MoveByActionRingSumFromStartIndexAndItsThreeLoopRules) {
  struct Case { MoveLoopType loop; std::vector<int> expected; };
  // Reverse arrives twice at point 2, its upper turn, but only once at point 0. None stays on the
  // last point and keeps arriving there, which fills the rest of its list with 2.
  const Case cases[] = {{MoveLoopType::Circle, {1, 2, 0, 1, 2, 0}},
                        {MoveLoopType::Reverse, {1, 2, 2, 1, 0, 1, 2, 2}},
                        {MoveLoopType::None, {1, 2, 2, 2, 2}}};
  for (const Case& c : cases) {
    Engine::Instance().ResetWorld();
    auto* m = Make<MoveByAction>({{0, 1, 0}, {1, 0, 0}, {0, 1, 0}}, 10);
    m->loopType = c.loop;
    // Must be set before the first step, because the summing of the steps begins at this index and
    // every world point depends on it.
    m->currentPointIndex = 1;
    std::vector<int> got = Arrivals(m, 150, c.expected.size());
    // Ring order from index 1: point 1 = (11, 0), point 2 = (11, 1), then point 0 = (11, 2).
    ASSERT_EQ(m->WorldPoints().size(), 3u);
    EXPECT_TRUE(Near(m->WorldPoints()[1], {11, 0, 0}));
    EXPECT_TRUE(Near(m->WorldPoints()[0], {11, 2, 0}));
    EXPECT_EQ(got, c.expected) << static_cast<int>(c.loop);
  }
}

TEST_F(MotionTest, MoveByResetActionRunsASumFromItsPositionAndCyclesForever) {
  auto* m = Make<MoveByResetAction>({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, 10);
  // One step is enough to build the world points but brings no arrival yet, so point 0 still heads
  // the list read below.
  Step(1);
  ASSERT_EQ(m->WorldPoints().size(), 3u);
  EXPECT_TRUE(Near(m->WorldPoints()[0], {10, 0, 0}));
  EXPECT_TRUE(Near(m->WorldPoints()[1], {11, 0, 0}));
  EXPECT_TRUE(Near(m->WorldPoints()[2], {11, 1, 0}));
  EXPECT_EQ(Arrivals(m, 200, 8), (std::vector<int>{0, 1, 2, 0, 1, 2, 0, 1}));
}

TEST_F(MotionTest, SnapshotsRestorePlaceIndexAndWait) {
  auto* a = Make<MoveByAction>(kTriangle, 1);
  auto* ad = Make<MoveByActionAd>(kTriangle, 1);
  Step(30);
  MoveByData snap = a->CreateData();
  MoveByData snapAd = ad->CreateData();
  EXPECT_FALSE(a->shouldDelay);
  // Carries both movers on past the snapshot, so that loading really has to bring them back.
  Step(30);
  a->LoadFromData(snap);
  EXPECT_TRUE(Near(a->transform()->position(), snap.position));
  EXPECT_EQ(a->currentPointIndex, snap.currentIndex);
  EXPECT_TRUE(a->shouldDelay);  // MoveByAction waits out the stored delay again
  ad->LoadFromData(snapAd);
  EXPECT_TRUE(Near(ad->transform()->position(), snapAd.position));
  EXPECT_FALSE(ad->shouldDelay);  // MoveByActionAd leaves its waiting flag alone
  Vec3 before = a->transform()->position();
  // The cast selects the overload that takes a pointer. A null snapshot must leave the mover where
  // it is.
  a->LoadFromData(static_cast<const MoveByData*>(nullptr));
  EXPECT_TRUE(Near(a->transform()->position(), before));
}

TEST_F(MotionTest, SensorMoverWaitsForItsSensorAndStopsAtACircleWrapWhenDisarmed) {
  auto* m = Make<SensorMoveByAction>({{0, 0, 0}, {1, 0, 0}}, 10);
  auto* sensor = m->gameObject()->AddComponent<SensorObject>();
  m->loopType = MoveLoopType::Circle;
  m->waitingBeforRun = 0.1f;
  Step(20);
  EXPECT_TRUE(m->shouldStop);
  EXPECT_TRUE(Near(m->transform()->position(), {10, 0, 0}));
  // Raises the flag directly on the sensor. The next step only releases the mover and starts its
  // wait of 0.1 s, and movement follows after that.
  sensor->shouldAction = true;
  Step(1);
  EXPECT_FALSE(m->shouldStop);
  EXPECT_TRUE(m->shouldDelay);
  EXPECT_FLOAT_EQ(m->delayTime, 0.1f);  // the start wait begins, no movement this step
  EXPECT_EQ(Arrivals(m, 30, 2), (std::vector<int>{0, 1}));
  sensor->Disarm();
  // Used only to run 40 steps, so its result is dropped. Disarming does not halt the mover on the
  // spot: it goes on to the last point and stops where the circle would wrap.
  Arrivals(m, 40);
  EXPECT_TRUE(m->shouldStop);  // the wrap at point 1 found it disarmed
  Vec3 at = m->transform()->position();
  Step(30);
  EXPECT_TRUE(Near(m->transform()->position(), at));
}

}  // namespace
}  // namespace umb

namespace umb {
namespace {

TEST_F(MotionTest, WaypointBlockWaitsForThePanAndARespawnPutsItBackShownAtItsStart) {
  // The template has to be registered before it can be instantiated by its path.
  RegisterMotionTemplates();
  GameObject* block = Templates::Instantiate(MotionTemplatePaths::WaypointBlock);
  block->transform()->setPosition({2, 1, 0});
  auto* mover = block->GetComponent<MoveByAction>();
  // Without a start wait, any standing still below comes from the hold until the pan ends, and the
  // 40 steps later are all available for movement.
  mover->waitingBeforRun = 0;
  Step(20);
  EXPECT_FALSE(mover->enabled()) << "held until the start pan ends";
  EXPECT_TRUE(Near(block->transform()->position(), {2, 1, 0}));
  PlayEvents::cameraDone().Invoke();
  Step(2);
  EXPECT_TRUE(mover->enabled());
  EXPECT_EQ(block->GetComponent<MoveDisabler>(), nullptr) << "the disabler removes itself";
  Step(40);
  EXPECT_GT(block->transform()->position().x, 2.3f);
  block->GetComponent<SpriteRenderer>()->setEnabled(false);  // as a platform smash leaves it
  block->GetComponent<Collider2D>()->setEnabled(false);
  // Place, point index, renderer and collider are all checked without a step in between, so the
  // reset must restore them within this call.
  block->GetComponent<MoveByResetter>()->DoReset();
  EXPECT_TRUE(Near(block->transform()->position(), {2, 1, 0}));
  EXPECT_TRUE(block->GetComponent<SpriteRenderer>()->enabled());
  EXPECT_TRUE(block->GetComponent<Collider2D>()->enabled());
  EXPECT_EQ(mover->currentPointIndex, 0);
}

}  // namespace
}  // namespace umb
