#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/engine.h"
#include "platform/engine/scenes.h"
#include "platform/engine/world.h"
#include "platform/physics/collider2d.h"
#include "platform/physics/physics2d.h"
#include "platform/physics/physics_system.h"
#include "platform/physics/rigidbody2d.h"

namespace umb {
namespace {

class ContactLog : public Component {
 public:
  std::vector<std::string> events;
  void OnTriggerEnter2D(Collider2D* o) override { events.push_back("trigger+" + o->gameObject()->tag()); }
  void OnTriggerExit2D(Collider2D* o) override { events.push_back("trigger-" + o->gameObject()->tag()); }
  void OnCollisionEnter2D(const Collision2D& c) override { events.push_back("hit+" + c.gameObject->tag()); }
  void OnCollisionExit2D(const Collision2D& c) override { events.push_back("hit-" + c.gameObject->tag()); }
  int stays = 0;
  void OnTriggerStay2D(Collider2D*) override { ++stays; }
  void OnCollisionStay2D(const Collision2D&) override { ++stays; }
};

class PhysicsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Engine::Instance().ResetWorld();
    Physics2D::setGravity({0, -10});
    PhysicsSystem::Current();
  }
  void TearDown() override {
    Engine::Instance().ResetWorld();
    for (int a = 0; a < 32; ++a)
      for (int b = 0; b < 32; ++b) Physics2D::IgnoreLayerCollision(a, b, false);
  }
  static void Frames(int n) {
    for (int i = 0; i < n; ++i) Engine::Instance().Step(1.0f / 60.0f);
  }
  static GameObject* Box(const std::string& name, Vec3 pos, Vec2 size, bool trigger, const std::string& tag, int layer = 0) {
    GameObject* go = GameObject::Create(name);
    go->transform()->setPosition(pos);
    go->setTag(tag);
    go->setLayer(layer);
    auto* c = go->AddComponent<BoxCollider2D>();
    c->setSize(size);
    c->setIsTrigger(trigger);
    return go;
  }
  static GameObject* Ball(Vec3 pos) {
    GameObject* go = GameObject::Create("ball");
    go->setTag("Player");
    go->transform()->setPosition(pos);
    auto* rb = go->AddComponent<Rigidbody2D>();
    rb->setFreezeRotation(true);
    go->AddComponent<CircleCollider2D>()->setRadius(0.25f);
    return go;
  }
};

TEST_F(PhysicsTest, FallingBodyLandsAndReportsTriggerThenCollision) {
  Box("ground", {0, -2, 0}, {10, 1}, false, "Ground");
  Box("zone", {0, 0, 0}, {2, 0.5f}, true, "Zone");
  GameObject* ball = Ball({0, 2, 0});
  auto* log = ball->AddComponent<ContactLog>();
  Frames(120);
  EXPECT_NEAR(ball->transform()->position().y, -1.25f, 0.05f);  // resting on the ground's top at -1.5
  EXPECT_EQ(log->events, (std::vector<std::string>{"trigger+Zone", "trigger-Zone", "hit+Ground"}));
  EXPECT_GT(log->stays, 10);
}

TEST_F(PhysicsTest, LayerMatrixStopsCollisionsAndLayerChangeApplies) {
  Box("ghostfloor", {0, -2, 0}, {10, 1}, false, "Ground", 9);
  GameObject* ball = Ball({0, 0, 0});
  ball->setLayer(3);
  Physics2D::IgnoreLayerCollision(3, 9);
  Frames(60);
  EXPECT_LT(ball->transform()->position().y, -2.0f);  // fell through
  ball->transform()->setPosition({0, 0, 0});
  ball->GetComponent<Rigidbody2D>()->setVelocity({0, 0});
  ball->setLayer(4);
  Frames(60);
  EXPECT_NEAR(ball->transform()->position().y, -1.25f, 0.05f);
}

TEST_F(PhysicsTest, OverlapCircleHonoursMaskAndDisabledColliders) {
  GameObject* wall = Box("wall", {1, 0, 0}, {1, 1}, false, "Wall", 8);
  Box("other", {-1, 0, 0}, {1, 1}, false, "Other", 2);
  EXPECT_EQ(Physics2D::OverlapCircle({0.6f, 0}, 0.2f, LayerBit(8)), wall->GetComponent<Collider2D>());
  EXPECT_EQ(Physics2D::OverlapCircle({-0.6f, 0}, 0.2f, LayerBit(8)), nullptr);
  EXPECT_EQ(Physics2D::OverlapCircle({0, 0}, 0.05f, kAllLayers), nullptr);
  wall->GetComponent<Collider2D>()->setEnabled(false);
  EXPECT_EQ(Physics2D::OverlapCircle({0.6f, 0}, 0.2f, LayerBit(8)), nullptr);
  wall->GetComponent<Collider2D>()->setEnabled(true);
  wall->transform()->setPosition({5, 0, 0});  // moved by code: queries see it at once
  EXPECT_EQ(Physics2D::OverlapCircle({0.6f, 0}, 0.2f, LayerBit(8)), nullptr);
  EXPECT_NE(Physics2D::OverlapCircle({4.6f, 0}, 0.2f, LayerBit(8)), nullptr);
}

TEST_F(PhysicsTest, DisablingColliderReportsExitAndDestroyedOneIsNeverReported) {
  GameObject* zone = Box("zone", {0, 0, 0}, {2, 2}, true, "Zone");
  Physics2D::setGravity({0, 0});
  GameObject* ball = Ball({0, 0, 0});
  auto* log = ball->AddComponent<ContactLog>();
  Frames(2);
  zone->GetComponent<Collider2D>()->setEnabled(false);
  Frames(2);
  EXPECT_EQ(log->events, (std::vector<std::string>{"trigger+Zone", "trigger-Zone"}));
  zone->GetComponent<Collider2D>()->setEnabled(true);
  Frames(2);
  Destroy(zone);
  Frames(3);
  EXPECT_EQ(log->events.size(), 3u);
  EXPECT_EQ(log->events.back(), "trigger+Zone");
}

TEST_F(PhysicsTest, ChildBodyFollowsMovingKinematicParent) {
  Physics2D::setGravity({0, -10});
  GameObject* platform = Box("platform", {0, 0, 0}, {3, 0.5f}, false, "MovingPlatform");
  auto* prb = platform->AddComponent<Rigidbody2D>();
  prb->setBodyType(Rigidbody2D::BodyType::Kinematic);
  GameObject* ball = Ball({0, 0.6f, 0});
  Frames(30);
  float restY = ball->transform()->position().y;
  EXPECT_NEAR(restY, 0.5f, 0.05f);
  ball->transform()->SetParent(platform->transform());
  class Mover : public Component {
   public:
    void FixedUpdate() override { transform()->Translate({0.05f, 0, 0}); }
  };
  platform->AddComponent<Mover>();
  Frames(60);
  Vec3 p = platform->transform()->position();
  Vec3 b = ball->transform()->position();
  EXPECT_GT(p.x, 2.0f);
  EXPECT_NEAR(b.x, p.x, 0.05f);  // carried, not sliding off
  EXPECT_NEAR(b.y, restY, 0.05f);
}

// A scene unload sets the Box2D bodies of what goes aside and drops them with the world when nothing is left.
// A kept object resting on the unloaded scene's ground must keep its own physics, hear nothing of the freed
// colliders and land on the next scene's ground; a world emptied whole plays the next scene from fresh.
TEST_F(PhysicsTest, ASceneUnloadKeepsTheSurvivorsPhysicsAndLeavesNothingOfTheRest) {
  Scenes::Register("PhysicsA", [] {
    for (int i = 0; i < 50; ++i) Box("ground", {static_cast<float>(i) - 25, -2, 0}, {1, 1}, false, "Ground");
    Box("zone", {0, -1.25f, 0}, {3, 0.5f}, true, "Zone");
  });
  Scenes::Register("PhysicsEmpty", [] {});
  Scenes::LoadImmediate("PhysicsA");
  GameObject* ball = Ball({0, 0, 0});
  auto* log = ball->AddComponent<ContactLog>();
  DontDestroyOnLoad(ball);
  Frames(60);
  ASSERT_NEAR(ball->transform()->position().y, -1.25f, 0.05f);
  log->events.clear();

  Scenes::LoadImmediate("PhysicsEmpty");
  Frames(30);
  EXPECT_TRUE(log->events.empty()) << log->events.front();  // the freed never speak, not even to part
  EXPECT_LT(ball->transform()->position().y, -2.0f);        // its ground is gone: it falls
  EXPECT_EQ(PhysicsSystem::Current().WorldBodyCount(), 1);

  Scenes::LoadImmediate("PhysicsA");
  ball->transform()->setPosition({0, 0, 0});
  Frames(60);
  EXPECT_NEAR(ball->transform()->position().y, -1.25f, 0.05f);
  EXPECT_EQ(log->events, (std::vector<std::string>{"trigger+Zone", "hit+Ground"}));

  // Nothing kept: the world empties whole and the scene builds into a fresh one.
  Destroy(ball);
  Scenes::LoadImmediate("PhysicsEmpty");
  Frames(1);
  EXPECT_EQ(PhysicsSystem::Current().WorldBodyCount(), 0);
  Scenes::LoadImmediate("PhysicsA");
  Frames(1);
  EXPECT_EQ(PhysicsSystem::Current().WorldBodyCount(), 51);
  Scenes::Clear();
}

// A world where nothing can move is not stepped through Box2D; whatever can move again must move at once, and a
// body that arrives later plays as it would in a world that was stepped all along.
TEST_F(PhysicsTest, AWorldWhereNothingMovesStepsAgainAsSoonAsSomethingCan) {
  struct Trace {
    std::vector<float> ballY;
    std::vector<std::string> events;
    float moverX = 0, fallerY = 0;
  };
  auto run = [&](bool quiet) {
    Engine::Instance().ResetWorld();
    Physics2D::setGravity({0, -10});
    Box("ground", {0, -2, 0}, {10, 1}, false, "Ground");
    GameObject* zone = Box("zone", {0, 0, 0}, {2, 0.5f}, true, "Zone");
    // A mover far away: switched off, nothing in the world can move.
    GameObject* mover = Box("mover", {100, 0, 0}, {1, 1}, false, "Mover");
    auto* mrb = mover->AddComponent<Rigidbody2D>();
    mrb->setBodyType(Rigidbody2D::BodyType::Kinematic);
    mrb->setSimulated(!quiet);
    GameObject* faller = Box("faller", {-100, 0, 0}, {1, 1}, false, "Faller");
    faller->AddComponent<Rigidbody2D>()->setBodyType(Rigidbody2D::BodyType::Static);
    for (int i = 0; i < 20; ++i) {  // placements change while nothing moves
      zone->transform()->setPosition({0.05f * static_cast<float>(i % 5), 0, 0});
      Frames(1);
    }
    Trace t;
    // Each change alone must end the quiet.
    auto* frb = faller->GetComponent<Rigidbody2D>();
    frb->setBodyType(Rigidbody2D::BodyType::Dynamic);
    Frames(30);
    t.fallerY = faller->transform()->position().y;
    frb->setBodyType(Rigidbody2D::BodyType::Static);  // quiet again
    Frames(5);
    mrb->setSimulated(true);
    mrb->setVelocity({3, 0});
    Frames(30);
    t.moverX = mover->transform()->position().x;
    GameObject* ball = Ball({0, 2, 0});
    auto* log = ball->AddComponent<ContactLog>();
    for (int i = 0; i < 90; ++i) {
      Frames(1);
      t.ballY.push_back(ball->transform()->position().y);
    }
    t.events = log->events;
    return t;
  };
  Trace stepped = run(false), quiet = run(true);
  EXPECT_GT(quiet.moverX, 101.0f) << "a kinematic body switched on moves";
  EXPECT_LT(quiet.fallerY, -1.0f) << "a body turned dynamic falls";
  EXPECT_EQ(quiet.events, (std::vector<std::string>{"trigger+Zone", "trigger-Zone", "hit+Ground"}));
  EXPECT_EQ(quiet.ballY, stepped.ballY);
  EXPECT_EQ(quiet.events, stepped.events);
}

}  // namespace
}  // namespace umb
