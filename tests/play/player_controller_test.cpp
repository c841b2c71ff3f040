#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <sstream>

#include "play/level_object_hooks.h"
#include "play/player_controller2.h"
#include "play/portal_controller.h"
#include "play_fixture.h"

namespace umb::test {
namespace {

TEST_F(PlayFixture, HoldingAcceleratesByATenthPerSixtiethUpToTenAndLiftingDecaysByNineTenths) {
  StartOn(FlatLevel());
  WaitGrounded();
  VelocityProbe* probe = AddProbe();
  FingerDown();
  Frames(80);
  FingerUp();
  Frames(10);
  auto& v = probe->samples;
  ASSERT_EQ(v.size(), 90u);
  // Sample k is the k-th frame with the finger down (the first sample is the frame it comes down in).
  for (int k = 0; k < 60; ++k) EXPECT_NEAR(v[k].x, (k + 1) * 10.0f / 60.0f, 1e-3f) << "frame " << k;
  for (int k = 60; k < 80; ++k) EXPECT_FLOAT_EQ(v[k].x, 10.0f) << "frame " << k;
  for (int k = 80; k < 90; ++k) EXPECT_NEAR(v[k].x, v[k - 1].x * 0.9f, 1e-4f) << "frame " << k;
}

TEST_F(PlayFixture, AFallIsCappedAtFifteenInBothGravityDirections) {
  LevelSpec s;  // nothing to land on
  s.start = {0, 0, 0};
  for (float gravity : {1.0f, -1.0f}) {
    SCOPED_TRACE(gravity);
    StartOn(s);
    if (gravity < 0) Player()->gravityChanged();
    VelocityProbe* probe = AddProbe();
    Frames(150);
    float fastest = 0;
    for (Vec2 v : probe->samples) fastest = std::max(fastest, std::fabs(v.y));
    EXPECT_FLOAT_EQ(fastest, 15.0f);
    EXPECT_EQ(probe->samples.back().y > 0, gravity < 0);
  }
}

TEST_F(PlayFixture, AWallHitAtEightTurnsBackAtFourAndCountsOneWallHit) {
  // 10 is the top speed, where the wall trigger has the least time to record the approach.
  for (float speed : {8.0f, 10.0f}) {
    SCOPED_TRACE(speed);
    LevelSpec s = FlatLevel();
    s.walls.push_back({{12.32f, 1}, {0.64f, 2}});
    StartOn(s);
    ASSERT_NE(dynamic_cast<PlayerController2*>(Player()), nullptr);
    Player()->maxSpeed = speed;
    WaitGrounded();
    int wallHitsBefore = UserDefault::getHitWallCount();
    lines.clear();
    VelocityProbe* probe = AddProbe();
    FingerDown();
    ASSERT_TRUE(FramesUntil([&] { return !Player()->isMoveRight; }, 240));
    std::ostringstream expectedLine;
    expectedLine << "++++++ Turn Back Vel: (" << speed << ", ";
    EXPECT_EQ(CountLines(expectedLine.str()), 1);
    // The turn sets -speed/2; the next frame's update then accelerates leftward once.
    Frames(1);
    float firstLeft = 0;
    for (Vec2 v : probe->samples)
      if (v.x < 0) {
        firstLeft = v.x;
        break;
      }
    EXPECT_NEAR(firstLeft, -speed / 2 - 10.0f / 60.0f, 1e-3f);
    EXPECT_LT(Player()->transform()->localScale().x, 0) << "faces left";
    EXPECT_EQ(UserDefault::getHitWallCount(), wallHitsBefore + 1);
    FingerUp();
    Frames(1);
  }
}

// The bounce is half the speed the character hits the wall with. The wall-hit trigger reaches ahead of the body,
// so the speed it saw when the wall entered it is stale by the time the body arrives: a character that starts
// from rest inside its reach hit at full approach speed and barely bounced, one that let go and coasted in was
// kicked back at the speed it no longer had.
TEST_F(PlayFixture, AWallBounceFollowsTheSpeedAtTheMomentOfContact) {
  struct Case {
    const char* name;
    float startGap;    // from the body's front to the wall, standing still (< 0: run in from the start)
    float maxSpeed;
    float releaseGap;  // let go once the front is this close (0: hold to the wall)
  } cases[] = {
      {"from rest inside the trigger's reach", 0.2f, 10, 0},
      {"coasting in after letting go inside the reach", -1, 3, 0.3f},
      {"at full speed", -1, 10, 0},
  };
  const float wallFace = 12.0f;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LevelSpec s = FlatLevel();
    s.walls.push_back({{wallFace + 0.32f, 1}, {0.64f, 2}});
    StartOn(s);
    Player()->maxSpeed = c.maxSpeed;
    WaitGrounded();
    if (c.startGap >= 0) {
      Player()->transform()->setPosition({wallFace - PlayerTuning::BodySize / 2 - c.startGap, PlayerPos().y, 0});
      Frames(5);
    }
    lines.clear();
    VelocityProbe* probe = AddProbe();
    FingerDown();
    if (c.releaseGap > 0) {
      ASSERT_TRUE(FramesUntil([&] { return PlayerPos().x + PlayerTuning::BodySize / 2 > wallFace - c.releaseGap; }, 300));
      FingerUp();
    }
    ASSERT_TRUE(FramesUntil([&] { return !Player()->isMoveRight; }, 300));
    Frames(1);
    // The speed at contact, seen from outside: the last frame's speed before the wall took it away.
    const auto& v = probe->samples;
    std::size_t contact = 1;
    while (contact < v.size() && v[contact].x > 0 && v[contact].x >= 0.5f * v[contact - 1].x) ++contact;
    ASSERT_LT(contact, v.size());
    float approach = v[contact - 1].x;
    ASSERT_GT(approach, 0.1f);
    float used = 0;
    for (const std::string& line : lines)
      if (std::sscanf(line.c_str(), "++++++ Turn Back Vel: (%f", &used) == 1) break;
    EXPECT_NEAR(used, approach, 1e-4f);
    if (c.releaseGap > 0) {
      EXPECT_LT(approach, 0.8f * c.maxSpeed) << "the coast did slow it down";
    }
    FingerUp();
    Frames(1);
  }
}

TEST_F(PlayFixture, TheWallTriggerReachingASpikeAheadIsNoTouch) {
  LevelSpec s = FlatLevel();
  s.spikes = {{{0.55f, 0.25f}, {0.2f, 0.3f}}};  // 0.45 .. 0.65: past the body (0.22), inside the trigger's reach
  StartOn(s);
  WaitGrounded();
  Frames(30);
  EXPECT_FALSE(Player()->isDead);
  Player()->transform()->setPosition({0.3f, PlayerPos().y, 0});  // the body overlaps now
  ASSERT_TRUE(FramesUntil([&] { return Player()->isDead; }, 10));
}

TEST_F(PlayFixture, JumperVectorsKeepOrReplaceEachComponent) {
  StartOn(FlatLevel());
  struct Case {
    Vec2 jump, expected;
  } cases[] = {{{0, 12}, {3, 12}}, {{6, 0}, {6, -2}}, {{0.005f, 0.005f}, {3, 0.005f}}};
  for (const Case& c : cases) {
    Player()->physicsBody->setVelocity({3, -2});
    Player()->JumpWithVector(c.jump);
    Vec2 v = PlayerVelocity();
    EXPECT_FLOAT_EQ(v.x, c.expected.x) << c.jump.x << "," << c.jump.y;
    EXPECT_FLOAT_EQ(v.y, c.expected.y) << c.jump.x << "," << c.jump.y;
  }
  EXPECT_EQ(UserDefault::getJumpCount(), 3);
}

TEST_F(PlayFixture, TheGoalCompletesOnceAndStopsTheTimersWhileTheShrinkRuns) {
  StartOn(FlatLevel());
  WaitGrounded();
  Vec3 goal = PlayerPos() + Vec3{0.3f, 0, 0};
  Player()->hitGoal(goal);
  Player()->hitGoal(goal);
  float t = Player()->gameTime;
  float scale = std::fabs(Player()->transform()->localScale().x);
  Frames(20);
  EXPECT_EQ(EventCount("play:goal"), 1);
  EXPECT_FLOAT_EQ(Player()->gameTime, t);
  EXPECT_TRUE(Player()->isPortaling);
  EXPECT_LT(std::fabs(Player()->transform()->localScale().x), scale - 0.2f);
}

TEST_F(PlayFixture, TheGoalWhileDeadDoesNothing) {
  StartOn(FlatLevel());
  WaitGrounded();
  LevelManager::instance->RespawnPlayer(3);
  ASSERT_TRUE(Player()->isDead);
  Player()->hitGoal(PlayerPos());
  EXPECT_FALSE(Player()->_didGoal);
  EXPECT_EQ(EventCount("play:goal"), 0);
  // A second hazard in the same death counts nothing more.
  LevelManager::instance->RespawnPlayer(4);
  EXPECT_EQ(EventCount("die"), 1);
}

class PlatformProbe : public Component, public IPlayerContactReceiver {
 public:
  int hits = 0;
  void OnHitPlayer() override { ++hits; }
};

TEST_F(PlayFixture, RidingTwoPlatformsStaysAttachedUntilLeavingTheSecond) {
  StartOn(FlatLevel());
  GameObject* a = GameObject::Create("A");
  GameObject* b = GameObject::Create("B");
  for (GameObject* p : {a, b}) {
    p->setTag("MovingPlatform");
    p->setLayer(PlayLayers::WallObject);
    p->AddComponent<BoxCollider2D>();
  }
  auto* probe = a->AddComponent<PlatformProbe>();
  Collision2D withA, withB;
  withA.gameObject = a;
  withA.collider = a->GetComponent<Collider2D>();
  withB.gameObject = b;
  withB.collider = b->GetComponent<Collider2D>();
  Player()->OnCollisionEnter2D(withA);
  Player()->OnCollisionEnter2D(withB);
  EXPECT_EQ(probe->hits, 1);
  EXPECT_EQ(Player()->_parentLocked, 2);
  Player()->OnCollisionExit2D(withA);
  EXPECT_NE(Player()->transform()->parent(), nullptr) << "still riding B";
  Player()->OnCollisionExit2D(withB);
  EXPECT_EQ(Player()->transform()->parent(), nullptr);
  EXPECT_EQ(Player()->_parentLocked, 0);
}

TEST_F(PlayFixture, ATeleportKeepsGravityAndFacingAndComesOutLevel) {
  LevelSpec s = FlatLevel();
  s.extra = [](GameObject* level, LevelSetting*) {
    GameObject* from = Templates::Instantiate("Items/Teleport", level->transform());
    GameObject* to = Templates::Instantiate("Items/Teleport", level->transform());
    from->transform()->setPosition({3, 0.3f, 0});
    to->transform()->setPosition({20, 3, 0});
    from->GetComponent<PortalController>()->SetDestination({20, 3, 0});
    to->GetComponent<PortalController>()->SetDestination({3, 0.3f, 0});
  };
  StartOn(s);
  WaitGrounded();
  Player()->gravityChanged();  // now falling up, mirrored
  Player()->gravityChanged();
  Player()->gravityChanged();
  ASSERT_FLOAT_EQ(Player()->getGravityScale(), -1);
  Player()->physicsBody->setGravityScale(0);  // hold it at the teleport's height
  Player()->transform()->setPosition({2.5f, 0.3f, 0});
  FingerDown();
  ASSERT_TRUE(FramesUntil([&] { return Player()->isPortaling; }, 120));
  ASSERT_TRUE(FramesUntil([&] { return !Player()->isPortaling && !Player()->isDead; }, 200));
  EXPECT_NEAR(PlayerPos().x, 20, 1e-3f);
  EXPECT_NEAR(PlayerPos().y, 3, 1e-3f);
  EXPECT_TRUE(Player()->isMoveRight);
  EXPECT_FLOAT_EQ(Player()->getGravityScale(), -1) << "its own gravity, not the test's hold at 0";
  EXPECT_FLOAT_EQ(Player()->transform()->localEulerAngles().z, 0);
}

}  // namespace
}  // namespace umb::test
