/*
 * Checks objects that move along a path: platforms that carry the player, a platform that waits to
 * be landed on, and the spike trap. Platforms are made by a helper that replaces the template's
 * path and restarts the mover. The tests then step the world and compare positions, ground contact
 * or glow with values taken while the object was at rest, so those values must be read before the
 * movement begins.
 */
#include <cmath>

#include "objects_fixture.h"
#include "play/motion/move_object_action.h"
#include "play/motion/move_platform.h"
#include "play/motion/key_door_anim.h"
#include "platform/render/sprite_renderer.h"

namespace umb {
namespace {

class PlatformTest : public ObjectsTest {
 protected:
  // Make has already placed the object when the path is assigned, so the start position is taken
  // again and the mover initialized afterwards. Skipping these calls would leave it set up for the
  // template's own state.
  MoveObjectAction* Platform(Vec3 at, std::vector<MoveElement> path, MoveTrigger trigger = MoveTrigger::Auto,
                             Vec2 scale = {3, 1}) {
    GameObject* p = Make(ObjectTemplatePaths::MovingPlatform, at, 0, scale);
    auto* mover = p->GetComponent<MoveObjectAction>();
    mover->PathElements = std::move(path);
    mover->moveTrigger = trigger;
    mover->ResetUpdateStartPosition();
    mover->DoInitialize();
    return mover;
  }
};

TEST_F(PlatformTest, RidingPlayerIsCarriedWithoutSlidingOrJitterInEveryDirection) {
  struct Case { const char* name; Vec3 leg; };
  const Case cases[] = {{"sideways", {3, 0, 0}}, {"up", {0, 2, 0}}, {"down", {0, -2, 0}}, {"diagonal", {2, 1.5f, 0}}};
  for (const Case& c : cases) {
    // Each direction gets a fresh world. The framework's own SetUp and TearDown run around the
    // whole loop as well, which is harmless because both only clear and rebuild.
    SetUp();
    Wall({-8, -0.5f}, {4, 1});  // only to have a world; the platform holds the player up
    MoveObjectAction* mover = Platform({0, 0, 0}, {MoveElement({0, 0, 0}, 0.6f, 1.5f), MoveElement(c.leg, 0.6f, 1.5f)});
    Transform* platform = mover->transform();
    SpawnPlayer({0, 0.6f, 0});
    ASSERT_TRUE(StepUntil([&] { return player->IsInGround(); }, 30)) << c.name;
    Step(5);  // settled, still within the platform's first wait
    // The offset below must be measured at rest. Landing may take up to 30 frames and settling
    // takes 5 more, so this stops the test if the platform has already set off.
    ASSERT_LT(mover->CurrentSpeed().Length(), 1e-6f);
    EXPECT_EQ(player->transform()->parent(), platform) << c.name;
    Vec3 offset = PlayerPos() - platform->position();
    float worst = 0;
    bool grounded = true;
    for (int i = 0; i < 200; ++i) {  // two legs with their waits
      Step();
      // Keeps the largest departure from the resting offset. With an offset of (0, 0.5), a
      // platform at (1, 0) and a player at (1.02, 0.5) give 0.02, which is within the limit of
      // 0.03.
      worst = std::max(worst, (PlayerPos() - platform->position() - offset).Length());
      grounded = grounded && player->IsInGround();
    }
    EXPECT_GT((platform->position() - Vec3{}).Length() + (c.leg - platform->position()).Length(), 0.5f);
    EXPECT_LT(worst, 0.03f) << c.name << ": the rider drifts on the platform";
    EXPECT_TRUE(grounded) << c.name << ": the rider left the platform";
    TearDown();
  }
}

TEST_F(PlatformTest, HitPlayerPlatformStartsWhenLandedOnAndItsGlowLightsWhileMoving) {
  MoveObjectAction* mover =
      Platform({0, 0, 0}, {MoveElement({0, 0, 0}, 0, 1), MoveElement({2, 0, 0}, 0, 1)}, MoveTrigger::HitPlayer);
  // A single pass gives the movement an end, which the dimming check below waits for.
  mover->CycleOption = MoveObjectAction::CycleOptions::OnlyOnce;
  auto* look = mover->GetComponent<MovePlatform>();
  SpriteRenderer* glow = look->_activateAnim->GetComponent<SpriteRenderer>();
  // Without a player in the world the platform must stay where it is for these 0.4 s.
  Step(20);
  EXPECT_TRUE(Near(mover->transform()->position(), {0, 0, 0}));
  Rgba rest = look->StartColor();
  EXPECT_FLOAT_EQ(glow->color().a, rest.a);
  SpawnPlayer({0, 1.2f, 0});
  ASSERT_TRUE(StepUntil([&] { return mover->CanMove(); }, 60));
  Step(20);
  EXPECT_GT(mover->transform()->position().x, 0.2f);
  EXPECT_GT(glow->color().a, rest.a + 0.1f) << "the glow brightens while it moves";
  ASSERT_TRUE(StepUntil([&] { return mover->IsEndReached(); }, 200));
  Step(60);
  EXPECT_NEAR(glow->color().a, rest.a, 0.02f) << "and dims back at the end";
}

TEST_F(ObjectsTest, SpikeTrapRisesAndSinksByItselfAndKills) {
  Wall({0, -0.5f}, {20, 1});
  GameObject* trap = Make(ObjectTemplatePaths::SpikeTrap, {2, 0.32f, 0});
  Step();
  // Both extremes start at the trap's placed height and can only widen. The expected low is 0.32 -
  // 0.64 = -0.32.
  float top = 0.32f, low = top;
  for (int i = 0; i < 200; ++i) {
    Step();
    low = std::min(low, trap->transform()->position().y);
    top = std::max(top, trap->transform()->position().y);
  }
  EXPECT_NEAR(top, 0.32f, 1e-3f);
  EXPECT_NEAR(low, 0.32f - 0.64f, 1e-3f);
  // The player is dropped only once the trap is fully up again, since the sampling above may have
  // ended at any point of its cycle.
  ASSERT_TRUE(StepUntil([&] { return std::fabs(trap->transform()->position().y - 0.32f) < 1e-3f; }));
  SpawnPlayer({2, 1.2f, 0});
  EXPECT_TRUE(StepUntil([&] { return player->isDead; }, 300)) << PlayerPos().y << " trap " << trap->transform()->position().y;
}

}  // namespace
}  // namespace umb
