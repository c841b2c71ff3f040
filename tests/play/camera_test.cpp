/*
 * Checks the camera during play: the opening pan and its release of the player, shake presets, and
 * the follow offset under reversed gravity. Those tests load a level through PlayFixture, step
 * frames and read the camera's position. The last test needs no level: it changes bare objects in
 * the world and asks RenderBridge::MainCamera after each change.
 */
#include <gtest/gtest.h>

#include "play/camera_move_start.h"
#include "play/camera_shake.h"
#include "play/render_bridge.h"
#include "platform/engine/world.h"
#include "play/smooth_follow_camera2d.h"
#include "play_fixture.h"

namespace umb::test {
namespace {

// Looks the camera up on each call, so it stays usable after a test loads another level.
Vec3 CameraPos() { return RenderBridge::MainCamera()->transform()->position(); }

TEST_F(PlayFixture, APanWithoutPointsReleasesThePlayerOnTheFirstFrame) {
  LevelSpec s = FlatLevel();
  s.extra = [](GameObject* level, LevelSetting*) {
    GameObject::Create("Pan", level->transform())->AddComponent<CameraMoveStart>();
  };
  RegisterLevel(0, s);
  LoadLevel(0);
  ASSERT_NE(Player(), nullptr);
  // No Frames call comes after LoadLevel, so the player must already be released when it returns.
  EXPECT_TRUE(Player()->enabled());
  EXPECT_TRUE(RenderBridge::MainCamera()->GetComponent<SmoothFollowCamera2D>()->HasPlayer());
}

TEST_F(PlayFixture, TheDefaultPanRunsFromTheGoalOrTheOriginToThePlayerAndATapEndsIt) {
  for (bool withGoal : {false, true}) {
    SCOPED_TRACE(withGoal ? "goal" : "no goal");
    LevelSpec s = FlatLevel();
    s.start = {40, 0.4f, 0};
    if (withGoal) s.goals = {{20, 1.5f}};
    RegisterLevel(0, s);
    LoadLevel(0);
    ASSERT_NE(Player(), nullptr);
    Vec3 from = withGoal ? Vec3{20, 1.5f, 0} : Vec3{};
    EXPECT_NEAR(CameraPos().x, from.x, 1e-3f);
    EXPECT_NEAR(CameraPos().y, from.y, 1e-3f);
    EXPECT_FLOAT_EQ(CameraPos().z, -10);
    Frames(60);
    EXPECT_FALSE(Player()->enabled()) << "the player waits for the pan";
    // The next frame may destroy the pan, so it is held in a Ref and the check after the tap asks
    // IsAlive first; isSkipping is then read only from a living object.
    Ref pan = FindObjectOfType<CameraMoveStart>();
    ASSERT_NE(pan, nullptr);
    // The finger goes down before the frame is stepped, so that this one frame sees the tap and
    // enables the player.
    FingerDown();
    Frames(1);
    EXPECT_TRUE(Player()->enabled());
    // The tap either set the pan skipping or it already finished and removed itself this frame.
    EXPECT_TRUE(!IsAlive(pan) || pan->isSkipping);
    FingerUp();
    Frames(60);
    EXPECT_EQ(FindObjectOfType<CameraMoveStart>(), nullptr) << "the pan object is gone";
    EXPECT_NEAR(CameraPos().x, 40, 0.2f) << "following the player";
  }
}

TEST_F(PlayFixture, AShakePresetBeyondTheListWarnsAndDoesNotShake) {
  StartOn(FlatLevel());
  CameraShake* shake = CameraShake::Instance();
  ASSERT_NE(shake, nullptr);
  ASSERT_EQ(shake->ShakePresets.size(), 3u);
  Vec3 rest = shake->ShakeParent()->transform()->localPosition();
  // With three presets the valid indices are 0 to 2. The count of 1 below also means that ten
  // frames bring no repeated warning.
  shake->Shake(5);
  Frames(10);
  EXPECT_EQ(CountLines("Could not find a shake preset with the index: 5"), 1);
  EXPECT_EQ(shake->ShakeParent()->transform()->localPosition(), rest);
  shake->Shake(1);
  Frames(5);
  EXPECT_NE(shake->ShakeParent()->transform()->localPosition(), rest) << "a known preset shakes";
}

TEST_F(PlayFixture, WithGravityReversedTheCameraOffsetPointsTheOtherWay) {
  LevelSpec s = FlatLevel();
  s.bounds = {{0, 0, 0}, {100, 100, 0}};
  s.extra = [](GameObject*, LevelSetting* setting) { setting->cameraOffset = {0, 1, 0}; };
  for (float gravity : {1.0f, -1.0f}) {
    SCOPED_TRACE(gravity);
    // The level is started anew for each gravity, so the second pass does not inherit the first
    // one's paused player.
    StartOn(s);
    WaitGrounded();
    Player()->physicsBody->setGravityScale(gravity);
    Player()->DoPause();  // holds it where it stands
    // Gives the camera time to settle: it should end 1 above the player with gravity 1, and 1
    // below with gravity -1.
    Frames(120);
    EXPECT_NEAR(CameraPos().y, PlayerPos().y + gravity, 1e-2f);
  }
}

}  // namespace
}  // namespace umb::test

namespace umb::test {
namespace {

// Culling asks for the main camera all the time and the answer is kept between searches: it must still be what a
// search of the scene gives after every change that could move it.
TEST(MainCamera, StaysTheFirstTaggedActiveCameraInSceneOrderThroughChanges) {
  World::Instance().Reset();
  EXPECT_EQ(RenderBridge::MainCamera(), nullptr);
  GameObject* named = GameObject::Create("Main Camera");
  EXPECT_EQ(RenderBridge::MainCamera(), named) << "an untagged camera found by its name";
  // The query just above has stored this object as the answer, so the rename alone must make that
  // answer void. The later steps work the same way, each query setting up what the next change has
  // to overturn.
  named->setName("Other");
  EXPECT_EQ(RenderBridge::MainCamera(), nullptr) << "renamed";
  GameObject* a = GameObject::Create("A");
  a->setTag("MainCamera");
  EXPECT_EQ(RenderBridge::MainCamera(), a);
  GameObject* b = GameObject::Create("B");
  b->setTag("MainCamera");
  EXPECT_EQ(RenderBridge::MainCamera(), a) << "two tagged: the first in scene order";
  b->transform()->SetSiblingIndex(0);
  EXPECT_EQ(RenderBridge::MainCamera(), b) << "moved in front";
  b->SetActive(false);
  EXPECT_EQ(RenderBridge::MainCamera(), a) << "switched off";
  b->SetActive(true);
  // B is active and first in order again, so only the missing tag keeps it from being chosen.
  b->setTag("Untagged");
  EXPECT_EQ(RenderBridge::MainCamera(), a) << "tag taken off";
  GameObject* parent = GameObject::Create("Parent");
  a->transform()->SetParent(parent->transform());
  // A itself stays switched on; only its parent goes off. No other object has the tag or the name
  // at this point, so the result is null.
  parent->SetActive(false);
  EXPECT_EQ(RenderBridge::MainCamera(), nullptr) << "its parent switched off";
  parent->SetActive(true);
  Destroy(a);
  // Destroy leaves the object in memory until FlushDestroyed, yet it must stop counting as the
  // camera at once.
  EXPECT_EQ(RenderBridge::MainCamera(), nullptr) << "destroyed, before it is freed";
  World::Instance().FlushDestroyed();
  named->setName("Main Camera");
  EXPECT_EQ(RenderBridge::MainCamera(), named);
  // Reset removes the object last returned, so a kept pointer would dangle if it were not dropped
  // here.
  World::Instance().Reset();
  EXPECT_EQ(RenderBridge::MainCamera(), nullptr);
}

}  // namespace
}  // namespace umb::test
