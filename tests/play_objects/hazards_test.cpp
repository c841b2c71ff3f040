/*
 * Checks how jumpers, spikes, smashable objects and sensors act, mostly on the fixture's small
 * physics level. A test builds its scene from the object templates, then steps it in frames of
 * 0.02 s, either a fixed number or until a condition holds. SpawnPlayer runs a frame itself, so
 * whatever was made before it has already been stepped once when it returns. Where the effect
 * alone matters, a handler or reset is called directly and its result is read before another frame
 * can change it.
 */
#include "objects_fixture.h"
#include "platform/render/sprite_renderer.h"
#include "play/motion/move_object_action.h"
#include "play/motion/sensor_object.h"
#include "play/objects/enemy_exploise_action.h"
#include "play/objects/exploise_action.h"
#include "play/objects/jump_action.h"
#include "play/objects/sensor.h"
#include "play/scene_object_manager.h"

namespace umb {
namespace {

// LaunchDirection is static and needs only an angle and a scale, so this runs without the
// fixture's world. The tolerance of 1e-4 absorbs the rounding of the trigonometry at quarter
// turns.
TEST(JumpDirection, UprightSidewaysAndUpsideDown) {
  struct Case { float deg; Vec2 scale; Vec2 dir; };
  const Case cases[] = {
      {0, {1, 1}, {0, 1}},     // straight up
      {90, {1, 1}, {-2, 0}},   // a quarter turn counter-clockwise launches left, twice as strong
      {-90, {1, 1}, {2, 0}},
      {90, {-1, 1}, {2, 0}},   // mirrored
      {0, {1, -1}, {0, -1}},   // upside down launches downwards
      {180, {1, 1}, {0, -1}},
  };
  for (const Case& c : cases) {
    Vec2 d = JumpAction::LaunchDirection(c.deg, c.scale);
    EXPECT_NEAR(d.x, c.dir.x, 1e-4f) << c.deg;
    EXPECT_NEAR(d.y, c.dir.y, 1e-4f) << c.deg;
  }
}

TEST_F(ObjectsTest, QuarterTurnedJumperHasASquareColliderAndDoubledSidewaysLaunch) {
  Wall({0, -0.5f}, {20, 1});
  SpawnPlayer({0, 0.3f, 0});
  GameObject* side = Make(ObjectTemplatePaths::Jumper, {3, 0.3f, 0}, 90);
  GameObject* up = Make(ObjectTemplatePaths::Jumper, {-3, 0.3f, 0});
  Step();
  Vec2 sideBox = side->GetComponent<BoxCollider2D>()->size();
  Vec2 upBox = up->GetComponent<BoxCollider2D>()->size();
  EXPECT_FLOAT_EQ(sideBox.x, sideBox.y);
  EXPECT_FLOAT_EQ(sideBox.x, upBox.x);
  EXPECT_NE(upBox.x, upBox.y);
  auto* jumper = side->GetComponent<JumpAction>();
  // The launch must overwrite the sideways speed of 1 and leave the -3 alone. No frame runs
  // between this line and the checks, so neither gravity nor a collision can alter the values.
  player->physicsBody->setVelocity({1, -3});
  jumper->OnTriggerEnter2D(player->playerCollider);
  EXPECT_NEAR(PlayerVel().x, -2 * jumper->jumpHeight, 1e-3f);
  EXPECT_NEAR(PlayerVel().y, -3, 1e-3f);  // a sideways launch keeps the vertical speed
}

TEST_F(ObjectsTest, PlayerLandingOnAnUprightJumperIsLaunchedUp) {
  Wall({0, -0.5f}, {20, 1});
  Make(ObjectTemplatePaths::Jumper, {0, 0.2f, 0});
  SpawnPlayer({0, 1.5f, 0});
  // The speed drops again after the launch, so the peak over the 80 frames (1.6 s) is kept instead
  // of the value at the end.
  float best = 0;
  for (int i = 0; i < 80; ++i) {
    Step();
    best = std::max(best, PlayerVel().y);
  }
  EXPECT_GT(best, 6.0f);
}

TEST_F(ObjectsTest, SpikeKillsWithItsIndexAndTheRespawnPutsThePlayerBack) {
  Wall({0, -0.5f}, {20, 1});
  GameObject* spike = Make(ObjectTemplatePaths::Spike, {0, 0.32f, 0});
  spike->GetComponent<IEnemyIndexed>()->SetIndex(4);
  SpawnPlayer({0, 2, 0});
  ASSERT_TRUE(StepUntil([&] { return player->isDead; }));
  EXPECT_TRUE(spike->GetComponent<Collider2D>()->isTrigger());
  // The player comes back near x 0, where the spike stood. It has to be moved away while the
  // player is dead, or the respawned player would meet it again.
  spike->transform()->setPosition({6, 0.32f, 0});
  ASSERT_TRUE(StepUntil([&] { return !player->isDead; }));
  EXPECT_NEAR(PlayerPos().x, 0, 0.05f);
}

TEST_F(ObjectsTest, PlatformSmashesExplodingEnemyUntilRespawnAndBreakableForGood) {
  Wall({0, -0.5f}, {20, 1});
  SpawnPlayer({-6, 0.3f, 0});
  GameObject* enemy = Make(ObjectTemplatePaths::ExplodingEnemy, {2, 2, 0});
  GameObject* crate = Make(ObjectTemplatePaths::Breakable, {4, 2, 0});
  GameObject* platform = Make(ObjectTemplatePaths::MovingPlatform, {0, 2, 0});
  auto* mover = platform->GetComponent<MoveObjectAction>();
  // The path points are offsets from the platform's start: from (0, 2) the second one leads to (5,
  // 2), through the enemy at x 2 and the crate at x 4. The player waits at x -6, out of the way.
  mover->PathElements = {MoveElement({0, 0, 0}, 0, 3), MoveElement({5, 0, 0}, 0, 3)};
  mover->CycleOption = MoveObjectAction::CycleOptions::OnlyOnce;
  mover->ResetUpdateStartPosition();
  mover->DoInitialize();
  mover->resetWhenPlayerRespawn = false;
  Step(120);
  EXPECT_TRUE(enemy->GetComponent<EnemyExploiseAction>()->IsBroken());
  EXPECT_FALSE(enemy->GetComponent<Collider2D>()->enabled());
  EXPECT_FALSE(enemy->GetComponent<SpriteRenderer>()->enabled());
  EXPECT_FALSE(crate->GetComponent<SpriteRenderer>()->enabled());
  EXPECT_FALSE(crate->GetComponent<Collider2D>()->enabled());
  // The reset is called without a death, and the checks follow with no frame between, so the enemy
  // must be restored within this call.
  SceneObjectManager::Instance()->DoReset();
  EXPECT_TRUE(enemy->GetComponent<Collider2D>()->enabled());
  EXPECT_TRUE(enemy->GetComponent<SpriteRenderer>()->enabled());
  EXPECT_FALSE(crate->GetComponent<SpriteRenderer>()->enabled());  // broken for the rest of the level
}

TEST_F(ObjectsTest, SensorArmsItsObjectsWhileThePlayerIsInsideAndDeathDisarms) {
  Wall({0, -0.5f}, {20, 1});
  GameObject* sensorObj = Make(ObjectTemplatePaths::Sensor, {0, 0.3f, 0});
  GameObject* a = GameObject::Create("armed");
  auto* armed = a->AddComponent<SensorObject>();
  GameObject* plain = GameObject::Create("plain");  // no SensorObject: skipped
  // The list mixes a usable entry, one without the component and a null one. The sensor has to get
  // past the last two each time it arms or disarms.
  sensorObj->GetComponent<Sensor>()->objectArray = {a->transform(), plain->transform(), nullptr};
  SpawnPlayer({0, 1, 0});
  ASSERT_TRUE(StepUntil([&] { return armed->shouldAction; }));
  player->transform()->setPosition({5, 0.3f, 0});
  ASSERT_TRUE(StepUntil([&] { return !armed->shouldAction; }));
  player->transform()->setPosition({0, 0.3f, 0});
  ASSERT_TRUE(StepUntil([&] { return armed->shouldAction; }));
  // The player is still inside the sensor here and no frame follows, so the disarming can only
  // come from the respawn call and not from leaving the area.
  levelManager->RespawnPlayer(0);
  EXPECT_FALSE(armed->shouldAction);
}

}  // namespace
}  // namespace umb
