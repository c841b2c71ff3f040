/*
 * Steps the engine by hand and checks which component hooks run, in what order and at what moment.
 * Recorder components append their tag and the hook's name to the shared g_log; a test clears that
 * log after its own set-up, so the comparison covers just the calls that follow. Later tests leave
 * the log aside and check scene loads, the phase of the fixed-step clock and transform arithmetic
 * through return values. The engine and world are single shared instances, so the fixture resets
 * them before and after each test.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/engine.h"
#include "platform/engine/scenes.h"
#include "platform/engine/time.h"
#include "platform/engine/world.h"

namespace umb {
namespace {

std::vector<std::string> g_log;

class Recorder : public Component {
 public:
  explicit Recorder(std::string tag) : _tag(std::move(tag)) {}
  void Awake() override { g_log.push_back(_tag + ".Awake"); }
  void OnEnable() override { g_log.push_back(_tag + ".OnEnable"); }
  void Start() override { g_log.push_back(_tag + ".Start"); }
  void FixedUpdate() override { g_log.push_back(_tag + ".FixedUpdate"); }
  void Update() override { g_log.push_back(_tag + ".Update"); }
  void LateUpdate() override { g_log.push_back(_tag + ".LateUpdate"); }
  void OnDisable() override { g_log.push_back(_tag + ".OnDisable"); }
  void OnDestroy() override { g_log.push_back(_tag + ".OnDestroy"); }
  std::string _tag;
};

class EngineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Engine::Instance().ResetWorld();
    // Cleared after the reset, so hooks that the reset may set off in leftover Recorders do not
    // show up in the next test's log.
    g_log.clear();
  }
  void TearDown() override { Engine::Instance().ResetWorld(); }
  static void Frame() { Engine::Instance().Step(1.0f / 60.0f); }
};

TEST_F(EngineTest, HooksRunInEngineOrder) {
  GameObject* go = GameObject::Create("a");
  go->AddComponent<Recorder>("r");
  EXPECT_EQ(g_log, (std::vector<std::string>{"r.Awake", "r.OnEnable"}));
  g_log.clear();
  // Makes one fixed step as long as one frame, so the single frame below holds exactly one
  // FixedUpdate. With 0.02 s a frame of about 0.0167 s is shorter than a step and need not contain
  // one.
  Time::setFixedDeltaTime(1.0f / 60.0f);
  Frame();
  // The setting is static, so it is put back by hand rather than left for other tests to inherit.
  Time::setFixedDeltaTime(0.02f);
  EXPECT_EQ(g_log, (std::vector<std::string>{"r.Start", "r.FixedUpdate", "r.Update", "r.LateUpdate"}));
}

TEST_F(EngineTest, EnableAndDisableCallHooksOncePerChange) {
  GameObject* parent = GameObject::Create("p");
  GameObject* child = GameObject::Create("c", parent->transform());
  auto* r = child->AddComponent<Recorder>("c");
  g_log.clear();
  r->setEnabled(false);
  r->setEnabled(false);
  parent->SetActive(false);  // already off: nothing more
  r->setEnabled(true);       // object inactive in hierarchy: no OnEnable yet
  EXPECT_EQ(g_log, (std::vector<std::string>{"c.OnDisable"}));
  g_log.clear();
  // The component's own flag was switched on while the parent was off, so this activation is what
  // brings the held-back OnEnable. The second call changes nothing and must stay silent.
  parent->SetActive(true);
  parent->SetActive(true);
  EXPECT_EQ(g_log, (std::vector<std::string>{"c.OnEnable"}));
  g_log.clear();
  child->SetActive(false);
  parent->SetActive(false);  // child's own flag is off: it hears nothing
  EXPECT_EQ(g_log, (std::vector<std::string>{"c.OnDisable"}));
}

TEST_F(EngineTest, InactiveObjectWakesOnFirstActivation) {
  GameObject* go = GameObject::Create("a");
  go->SetActive(false);
  // On an active object AddComponent runs Awake and OnEnable before it returns; here both are held
  // back until the object is first switched on.
  go->AddComponent<Recorder>("r");
  EXPECT_TRUE(g_log.empty());
  go->SetActive(true);
  EXPECT_EQ(g_log, (std::vector<std::string>{"r.Awake", "r.OnEnable"}));
}

TEST_F(EngineTest, BuildScopeDelaysAwakeUntilTemplateIsComplete) {
  Templates::Register("Test/Pair", [](Transform* parent) {
    GameObject* go = GameObject::Create("pair", parent);
    go->AddComponent<Recorder>("first");
    // Marks the moment between the two adds. If Awake ran inside AddComponent, as it does outside
    // a template, "first.Awake" would come before this entry.
    g_log.push_back("between");
    go->AddComponent<Recorder>("second");
    return go;
  });
  GameObject* go = Templates::Instantiate("Test/Pair");
  ASSERT_NE(go, nullptr);
  // Once the builder has returned, components wake in the order they were added, each one
  // finishing Awake and OnEnable before the next begins.
  EXPECT_EQ(g_log, (std::vector<std::string>{"between", "first.Awake", "first.OnEnable", "second.Awake", "second.OnEnable"}));
  EXPECT_EQ(Templates::Instantiate("Test/Missing"), nullptr);
}

TEST_F(EngineTest, DestructionIsDeferredButObjectLeavesQueriesAtOnce) {
  // Held as a Ref because it is still asked about after Destroy, when it must report the object as
  // dead.
  Ref<GameObject> parent = GameObject::Create("doomed");
  GameObject* child = GameObject::Create("child", parent->transform());
  child->AddComponent<Recorder>("c");
  Frame();
  g_log.clear();
  Destroy(parent);
  EXPECT_EQ(GameObject::Find("doomed"), nullptr);
  EXPECT_EQ(GameObject::Find("child"), nullptr);
  EXPECT_TRUE(FindObjectsOfType<Recorder>().empty());
  EXPECT_TRUE(g_log.empty());  // hooks wait for the end of the frame
  EXPECT_TRUE(IsAlive(parent) == false);
  Frame();
  // Only the parent was destroyed, yet the child's component gets both hooks, OnDisable first, and
  // the child is gone from the object count as well.
  EXPECT_EQ(g_log, (std::vector<std::string>{"c.OnDisable", "c.OnDestroy"}));
  EXPECT_EQ(World::Instance().ObjectCount(), 0u);
}

TEST_F(EngineTest, QueriesWalkTheSceneInOrder) {
  GameObject* a = GameObject::Create("a");
  GameObject* b = GameObject::Create("b");
  GameObject* a1 = GameObject::Create("a1", a->transform());
  // Components are added in the order b, a1, a, so the expected a, a1, b can only come from
  // walking the hierarchy: a root, then its children, then the next root.
  auto* rb = b->AddComponent<Recorder>("b");
  auto* ra1 = a1->AddComponent<Recorder>("a1");
  auto* ra = a->AddComponent<Recorder>("a");
  auto all = FindObjectsOfType<Recorder>();
  ASSERT_EQ(all.size(), 3u);
  EXPECT_EQ(all[0], ra);
  EXPECT_EQ(all[1], ra1);
  EXPECT_EQ(all[2], rb);
  EXPECT_EQ(a->GetComponentInChildren<Recorder>(), ra);
  EXPECT_EQ(a1->GetComponentInParent<Recorder>(), ra1);
  Destroy(ra1);
  // A search upwards starts at the object itself. With ra1 destroyed it must pass over that
  // component at once, before any frame has run, and climb to the one on a.
  EXPECT_EQ(a1->GetComponentInParent<Recorder>(), ra);
  a1->transform()->SetParent(b->transform());
  EXPECT_EQ(b->transform()->Find("a1"), a1->transform());
  a1->transform()->SetAsFirstSibling();
  EXPECT_EQ(a1->transform()->GetSiblingIndex(), 0);
}

TEST_F(EngineTest, SceneLoadKeepsPersistentObjects) {
  Scenes::Register("one", [] { GameObject::Create("fromOne"); });
  Scenes::Register("two", [] { GameObject::Create("fromTwo"); });
  ASSERT_TRUE(Scenes::LoadImmediate("one"));
  GameObject* keeper = GameObject::Create("keeper");
  GameObject::Create("keeperChild", keeper->transform());
  DontDestroyOnLoad(keeper);
  // Load only queues the change, which the next frame carries out, while LoadImmediate switches
  // within the call. The refused name that follows must not disturb the queued one.
  EXPECT_TRUE(Scenes::Load("two"));
  EXPECT_FALSE(Scenes::Load("nowhere"));
  Frame();
  EXPECT_EQ(Scenes::ActiveName(), "two");
  EXPECT_EQ(GameObject::Find("fromOne"), nullptr);
  EXPECT_NE(GameObject::Find("fromTwo"), nullptr);
  EXPECT_NE(GameObject::Find("keeper"), nullptr);
  // Only the parent was marked persistent; its child survives by belonging to the same tree.
  EXPECT_NE(GameObject::Find("keeperChild"), nullptr);
}

// Frames before a load leave the fixed-step clock part way through a step; the new scene must not inherit that
// phase, or the same level with the same input would step physics on different frames.
TEST_F(EngineTest, ASceneCountsItsFixedStepsFromItsOwnFirstFrame) {
  // Each entry of steps counts the fixed steps of one frame. Update closes the frame by opening a
  // new entry at 0, which works because FixedUpdate runs before Update within a frame.
  struct StepCounter : Component {
    std::vector<int>* steps = nullptr;
    void FixedUpdate() override { ++steps->back(); }
    void Update() override { steps->push_back(0); }
  };
  // Static, so the registered scene builder can use it without a capture and the address stays
  // valid after the test returns.
  static std::vector<int> steps;
  Scenes::Register("counted", [] { GameObject::Create("counter")->AddComponent<StepCounter>()->steps = &steps; });
  Scenes::Register("before", [] {});
  auto firstFrames = [](int framesBefore) {
    Engine::Instance().ResetWorld();
    Scenes::LoadImmediate("before");
    for (int i = 0; i < framesBefore; ++i) Frame();
    Scenes::Load("counted");
    Frame();
    // Recording starts over after the frame that carries out the load. The 12 frames below then
    // leave 13 entries, the last one opened but not yet counted into.
    steps.assign(1, 0);
    for (int i = 0; i < 12; ++i) Frame();
    return steps;
  };
  std::vector<int> reference = firstFrames(0);
  // With a 0.02 s step, six frames last exactly five steps, so 1 to 4 frames each leave a
  // different remainder on the clock, and 7 leaves the same one as 1.
  for (int before : {1, 2, 3, 4, 7}) EXPECT_EQ(firstFrames(before), reference) << before << " frames before the load";
}

TEST_F(EngineTest, TransformConversionsRoundTrip) {
  GameObject* p = GameObject::Create("p");
  p->transform()->setLocalPosition({2, 1, 0});
  p->transform()->setLocalEulerAngles({0, 0, 90});
  p->transform()->setLocalScale({2, 2, 1});
  GameObject* c = GameObject::Create("c", p->transform());
  c->transform()->setLocalPosition({1, 0, 0});
  // Scale, then rotation, then translation: (1, 0) doubles to (2, 0), turns by 90 degrees to (0,
  // 2) and moves by (2, 1) to (2, 3).
  Vec3 w = c->transform()->position();
  EXPECT_NEAR(w.x, 2, 1e-5);
  EXPECT_NEAR(w.y, 3, 1e-5);
  c->transform()->setPosition({5, 5, 0});
  EXPECT_NEAR(c->transform()->position().x, 5, 1e-5);
  EXPECT_NEAR(c->transform()->position().y, 5, 1e-5);
  Vec3 back = p->transform()->InverseTransformPoint(p->transform()->TransformPoint({0.3f, -0.7f, 0}));
  EXPECT_NEAR(back.x, 0.3f, 1e-5);
  EXPECT_NEAR(back.y, -0.7f, 1e-5);
  // Reparenting with world position kept.
  c->transform()->SetParent(nullptr);
  EXPECT_NEAR(c->transform()->position().x, 5, 1e-5);
  // Without a parent the local values must carry everything themselves, so the old parent's scale
  // of 2 and turn of 90 degrees now appear on the child.
  EXPECT_NEAR(c->transform()->localScale().x, 2, 1e-5);
  EXPECT_NEAR(c->transform()->eulerAngles().z, 90, 1e-4);
}

}  // namespace
}  // namespace umb
