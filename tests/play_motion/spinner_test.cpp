/*
 * Checks the small components that animate a transform: orbiting, spinning, turning a group and
 * scaling. The rotation tests run 50 steps, exactly one second, so the expected change equals the
 * rate in degrees per second.
 */
#include "motion_fixture.h"
#include "play/motion/circular_path_action.h"
#include "play/motion/group_rotate_action.h"
#include "play/motion/rotate_action.h"
#include "play/motion/scale_action.h"

namespace umb {
namespace {

TEST_F(MotionTest, OrbiterTurnsClockwiseAboutItsCentreAndSpinnerGrowsItsAngle) {
  GameObject* centre = GameObject::Create("centre");
  centre->transform()->setPosition({2, 2, 0});
  GameObject* orb = GameObject::Create("orb");
  orb->transform()->setPosition({3, 2, 0});
  auto* orbit = orb->AddComponent<CircularPathAction>();
  orbit->center = centre->transform();
  // A negative rate turns clockwise: the offset (1, 0) from the centre becomes (0, -1) after 90
  // degrees, which is (2, 1) in the world.
  orbit->degreesPerSecond = -90;
  auto* spin = orb->AddComponent<RotateAction>();
  spin->rotateSpeed = 45;
  // Set after the component is added but before the first step, so the spin has to start from 10
  // and end at 10 + 45 = 55.
  orb->transform()->setLocalEulerAngles({0, 180, 10});
  Step(50);  // one second
  EXPECT_TRUE(Near(orb->transform()->position(), {2, 1, 0}));  // a quarter turn clockwise from the right
  Vec3 e = orb->transform()->localEulerAngles();
  EXPECT_NEAR(e.z, 55, 1e-3f);
  EXPECT_FLOAT_EQ(e.y, 180);  // the mirror angle captured at start is kept
}

TEST_F(MotionTest, GroupRotationTurnsEveryDescendantButTheObjectItself) {
  GameObject* root = GameObject::Create("group");
  GameObject* a = GameObject::Create("a", root->transform());
  GameObject* b = GameObject::Create("b", a->transform());
  // The z of 5 is replaced rather than added to, so b ends at 30 and not 35, while its x of 180
  // must survive.
  b->transform()->setLocalEulerAngles({180, 0, 5});
  root->AddComponent<GroupRotateAction>()->rotateSpeed = 30;
  Step(50);
  EXPECT_FLOAT_EQ(root->transform()->localEulerAngles().z, 0);
  EXPECT_NEAR(a->transform()->localEulerAngles().z, 30, 1e-3f);
  EXPECT_NEAR(b->transform()->localEulerAngles().z, 30, 1e-3f);
  EXPECT_FLOAT_EQ(b->transform()->localEulerAngles().x, 180);
}

TEST_F(MotionTest, ScaleActionLandsOnTheTargetDeactivatesOnceAndReports) {
  GameObject* go = GameObject::Create("grow");
  auto* s = go->AddComponent<ScaleAction>();
  int done = 0;
  ScaleAction::onScaleDoneListener = [&](bool ok) { done += ok ? 1 : 0; };
  s->setDeactiveWhenDone(true);
  // Half a second is 25 steps: still running after 10, finished after 30.
  s->scaleTo(0.5f, 1, 3);  // only y changes: x must not end it at once
  Step(10);
  EXPECT_EQ(done, 0);
  EXPECT_TRUE(go->activeSelf());
  Step(20);
  EXPECT_EQ(done, 1);
  EXPECT_EQ(go->transform()->localScale(), (Vec3{1, 3, 1}));
  EXPECT_FALSE(go->activeSelf());
  go->SetActive(true);
  s->scaleTo(0.2f, 0.5f, 3);
  Step(20);
  EXPECT_EQ(done, 2);
  EXPECT_TRUE(go->activeSelf());  // the deactivation was for the first run only
  // The listener is static and the one above refers to the local counter, so it must be replaced
  // before the test returns.
  ScaleAction::onScaleDoneListener = [](bool) {};
}

}  // namespace
}  // namespace umb
