/*
 * Drives the editor's data actions for path motion and self rotation on placed objects and checks
 * the components they create. Enabling a MoveDataAction adds a mover to the object and gets a
 * trigger zone and a path line from the builder; later calls change, hide or show those same
 * parts. The action must be initialised with its object before enabling has an effect. Simulation
 * and spinning are then stepped in time, to see that the object comes back to where it was placed.
 */
#include <vector>

#include "level/object_builder.h"
#include "motion_fixture.h"
#include "platform/engine/scenes.h"
#include "play/motion/auto_rotate_data_action.h"
#include "play/motion/motion_templates.h"
#include "play/motion/move_data_action.h"
#include "play/motion/move_object_action.h"
#include "play/motion/move_object_trigger.h"
#include "play/motion/rotate_action.h"

namespace umb {
namespace {

// Keeps the arguments of the latest SetPath, so a test can compare what the line was told with
// what the mover holds.
class RecordingLine : public Component, public IMovePathLine {
 public:
  std::vector<MoveElement> path;
  Vec3 origin;
  bool closed = false;
  int updates = 0;
  void SetPath(const std::vector<MoveElement>& p, Vec3 o, bool c) override {
    path = p;
    origin = o;
    closed = c;
    ++updates;
  }
};

/// The editor's builder as far as the data actions use it: trigger areas from the motion template, recording
/// path lines, and a log of what was handed to the touch step.
class EditorLikeBuilder : public ObjectBuilder {
 public:
  GameObject* CreateMoveTrigger(Transform* parent) override {
    return Templates::Instantiate(MotionTemplatePaths::MoveTrigger, parent);
  }
  GameObject* CreateMoveLine(Transform* parent) override {
    GameObject* line = GameObject::Create("PathLine", parent);
    line->AddComponent<RecordingLine>();
    return line;
  }
  // Stores plain pointers in call order without owning them; the newest zone is therefore
  // touched.back().
  void ProcessTouch(GameObject* trigger) override { touched.push_back(trigger); }
  bool IsEditor() const override { return true; }
  std::vector<GameObject*> touched;
};

class DataActionTest : public MotionTest {
 protected:
  void SetUp() override {
    MotionTest::SetUp();
    // Has to come before an action is enabled, because CreateMoveTrigger instantiates the zone
    // from these templates.
    RegisterMotionTemplates();
    builder = std::make_shared<EditorLikeBuilder>();
    parent = GameObject::Create("Objects");
  }
  // The object gets a parent of its own so that a test can tell whether a new zone is put beside
  // the object or under it.
  GameObject* Placed(Vec3 at, float rotation, Vec2 scale) {
    GameObject* o = GameObject::Create("Object", parent->transform());
    o->transform()->setPosition(at);
    o->transform()->setLocalEulerAngles({0, 0, rotation});
    o->transform()->setLocalScale({scale.x, scale.y, 1});
    return o;
  }
  // Needs an action that has been enabled after Initialize, since the line does not exist before
  // that.
  static RecordingLine* LineOf(const MoveDataAction& a) { return a.MoveLine()->GetComponent<RecordingLine>(); }

  std::shared_ptr<EditorLikeBuilder> builder;
  GameObject* parent = nullptr;
};

TEST_F(DataActionTest, EnablingMotionGivesMoverHiddenZoneAndDefaultPathDownInTheObjectsTurn) {
  struct Case { int rotation; float sy; Vec3 second; };
  // The default second point is 0.64 down, turned with the object: at 90 degrees (0, -0.64)
  // becomes (0.64, 0), at 180 it points up. A negative y scale mirrors it upwards as well. The x
  // scale of 2 does not stretch it.
  const Case cases[] = {{0, 1, {0, -0.64f, 0}}, {90, 1, {0.64f, 0, 0}}, {0, -1, {0, 0.64f, 0}}, {180, 1, {0, 0.64f, 0}}};
  for (const Case& c : cases) {
    GameObject* obj = Placed({3, 2, 0}, static_cast<float>(c.rotation), {2, c.sy});
    MoveDataAction action(builder);
    action.Initialize(obj);
    action.SetRotation(c.rotation);
    action.SetEnabled(true);
    MoveObjectAction* mover = action.MoveData();
    ASSERT_NE(mover, nullptr);
    EXPECT_EQ(obj->GetComponent<MoveObjectAction>(), mover);
    ASSERT_EQ(mover->PathElements.size(), 2u);
    EXPECT_TRUE(Near(mover->PathElements[0].Position, {0, 0, 0}));
    EXPECT_TRUE(Near(mover->PathElements[1].Position, c.second)) << c.rotation << " " << c.sy;
    EXPECT_FLOAT_EQ(mover->PathElements[1].Speed, 0.64f);
    EXPECT_TRUE(mover->CanMove()) << "an Auto mover";

    ASSERT_NE(action.MoveTrigger(), nullptr);
    GameObject* zone = action.MoveTrigger()->gameObject();
    EXPECT_EQ(action.MoveTrigger()->MoveObject(), mover);
    EXPECT_FALSE(zone->activeSelf()) << "hidden until the trigger is Manual";
    // The zone is a sibling of the object, so it does not inherit the object's turn, scale or
    // movement.
    EXPECT_EQ(zone->transform()->parent(), parent->transform());
    // One step of 0.64 to the left in world space, the same in all four cases: neither the
    // rotation nor the mirroring moves it.
    EXPECT_TRUE(Near(zone->transform()->position(), {3 - 0.64f, 2, 0}));
    EXPECT_EQ(builder->touched.back(), zone);

    ASSERT_NE(action.MoveLine(), nullptr);
    EXPECT_TRUE(action.MoveLine()->activeSelf());
    // The x scale of 2 is met by 0.5. In the case with y scale -1 the expected y is still 1, so
    // the line undoes the size but not the mirroring.
    EXPECT_TRUE(Near(action.MoveLine()->transform()->localScale(), {0.5f, 1, 1})) << "the line undoes the scale";
    EXPECT_EQ(LineOf(action)->path, mover->PathElements);
    EXPECT_TRUE(Near(LineOf(action)->origin, {3, 2, 0}));
    EXPECT_FALSE(LineOf(action)->closed);
  }
}

TEST_F(DataActionTest, PathTurnsWithTheObjectTriggerShowsTheZoneAndDisablingStopsEverything) {
  GameObject* obj = Placed({0, 0, 0}, 0, {1, 1});
  MoveDataAction action(builder);
  action.SetEnabled(true);  // before initialisation: nothing happens
  EXPECT_EQ(action.MoveData(), nullptr);
  // Switches the flag back off, so that the enable after Initialize is a real change from off to
  // on.
  action.SetEnabled(false);
  action.Initialize(obj);
  action.SetEnabled(true);
  MoveObjectAction* mover = action.MoveData();
  ASSERT_NE(mover, nullptr);
  action.SetMovePath({MoveElement({0, 0, 0}, 0, 1), MoveElement({1, 0, 0}, 0, 1), MoveElement({1, 1, 0}, 0, 1)});
  // Set on the mover directly, past the action; the line learns of it with the SetRotation that
  // follows and is then drawn closed.
  mover->CycleOption = MoveObjectAction::CycleOptions::Loop;
  action.SetRotation(90);
  // A quarter turn maps (x, y) to (-y, x): (1, 0) becomes (0, 1) and (1, 1) becomes (-1, 1).
  EXPECT_TRUE(Near(mover->PathElements[1].Position, {0, 1, 0}));
  EXPECT_TRUE(Near(mover->PathElements[2].Position, {-1, 1, 0}));
  EXPECT_TRUE(LineOf(action)->closed);
  EXPECT_EQ(LineOf(action)->path, mover->PathElements);
  action.SetRotation(90);  // unchanged: no further turn
  EXPECT_TRUE(Near(mover->PathElements[1].Position, {0, 1, 0}));

  GameObject* zone = action.MoveTrigger()->gameObject();
  action.SetTriggerType(MoveTrigger::Manual);
  EXPECT_TRUE(zone->activeSelf());
  EXPECT_EQ(action.GetTriggerType(), 3);
  EXPECT_FALSE(mover->CanMove());
  action.SetTriggerType(MoveTrigger::HitPlayer);
  EXPECT_FALSE(zone->activeSelf());
  // Back to Manual, so that disabling has a visible zone to hide.
  action.SetTriggerType(MoveTrigger::Manual);

  action.SetEnabled(false);
  EXPECT_FALSE(mover->enabled());
  EXPECT_FALSE(zone->activeSelf());
  EXPECT_FALSE(action.MoveLine()->activeSelf());
  // A disabled action reports 0, but the Manual choice is not lost: the zone shows again after the
  // next enable without another SetTriggerType.
  EXPECT_EQ(action.GetTriggerType(), 0);
  action.SetMovePath({MoveElement()});  // disabled: only hides the line
  // Still the three points from above: a path handed over while disabled does not reach the mover.
  EXPECT_EQ(mover->PathElements.size(), 3u);

  action.SetEnabled(true);  // the same mover, zone and line come back
  EXPECT_EQ(action.MoveData(), mover);
  EXPECT_TRUE(zone->activeSelf());
  EXPECT_TRUE(action.MoveLine()->activeSelf());
  // Enabling again must reuse the mover; a second one would also move the object.
  EXPECT_EQ(obj->GetComponents<MoveObjectAction>().size(), 1u);
}

TEST_F(DataActionTest, SimulationRunsThePathFromItsStartAndStopsBackThere) {
  GameObject* obj = Placed({1, 1, 0}, 0, {1, 1});
  MoveDataAction none(builder);
  // Without an object there is nothing to simulate, and both calls report that by returning false.
  EXPECT_FALSE(none.StartSimulation());
  EXPECT_FALSE(none.StopSimulation());

  MoveDataAction action(builder);
  action.Initialize(obj);
  action.SetEnabled(true);
  MoveObjectAction* mover = action.MoveData();
  // A Manual mover does not move by itself, so the motion below shows that StartSimulation sets it
  // going without a player in the zone.
  action.SetTriggerType(MoveTrigger::Manual);
  mover->setEnabled(false);  // the editor keeps movers off until a preview
  ASSERT_TRUE(action.StartSimulation());
  EXPECT_TRUE(mover->enabled());
  // A step is 0.02 s, so the 25 steps after the first make 0.5 s, and 0.5 * 0.64 = 0.32 down the
  // default path.
  Step(26);  // one step arriving on element 0, then 0.5 s at 0.64 units per second
  EXPECT_TRUE(Near(obj->transform()->position(), {1, 1 - 0.32f, 0}));
  ASSERT_TRUE(action.StopSimulation());
  EXPECT_FALSE(mover->enabled());
  // Stopping puts the object back on its placed position; otherwise a preview would change the
  // level being edited.
  EXPECT_TRUE(Near(obj->transform()->position(), {1, 1, 0}));
}

TEST_F(DataActionTest, SelfRotationSpinsFromThePlacedTurnAndStopsBackOnIt) {
  GameObject* obj = Placed({0, 0, 0}, 0, {1, 1});
  AutoRotateDataAction action;
  action.Initialize(obj);
  action.SetRotation(30);
  EXPECT_NEAR(obj->transform()->localEulerAngles().z, 30, 1e-4f);
  // Turning an object that does not spin only sets its angle; the RotateAction is created on the
  // first enable.
  EXPECT_EQ(obj->GetComponent<RotateAction>(), nullptr);
  action.SetEnabled(true);
  auto* spin = obj->GetComponent<RotateAction>();
  ASSERT_NE(spin, nullptr);
  Step(10);
  // The spin runs at 100 degrees per second: 10 steps are 0.2 s, which takes 30 to 50.
  EXPECT_NEAR(obj->transform()->localEulerAngles().z, 30 + 100 * 0.2f, 0.01f);
  action.SetEnabled(false);
  EXPECT_FALSE(spin->enabled());
  EXPECT_NEAR(obj->transform()->localEulerAngles().z, 30, 1e-4f);
  action.SetRotation(60);
  action.SetEnabled(true);  // spins on from the new placed turn, not from where it stopped
  Step(5);
  // 5 steps are 0.1 s, so 60 goes to 70. Continuing from the stopped spin at 50 would give 60
  // instead.
  EXPECT_NEAR(obj->transform()->localEulerAngles().z, 60 + 100 * 0.1f, 0.01f);
  EXPECT_EQ(obj->GetComponents<RotateAction>().size(), 1u);
}

}  // namespace
}  // namespace umb
