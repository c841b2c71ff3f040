/*
 * Plays through the key and door sequence: the player takes the key, the door is marked open, it
 * slides once the player is on the ground, and the player is paused meanwhile. The height of the
 * key decides whether it is taken in the air or after landing. Further tests cut the sequence
 * short by a respawn, lock it with a checkpoint, and check that other movers stand still while the
 * door slides.
 */
#include "objects_fixture.h"
#include "platform/render/sprite_renderer.h"
#include "play/map_loader.h"
#include "play/motion/move_object_action.h"
#include "play/objects/door.h"
#include "play/objects/key.h"
#include "play/scene_object_manager.h"

namespace umb {
namespace {

class DoorKeyTest : public ObjectsTest {
 protected:
  // The floor's top is at y = 0 and the player falls from 2.5 at x = 0. A key at 1.2 is taken
  // during the fall, one at 0.3 only near the ground. The door is linked before the player exists,
  // so the key cannot be taken without it.
  void Build(Vec3 keyAt) {
    Wall({0, -0.5f}, {20, 1});
    door = Make(ObjectTemplatePaths::Door, {3, 0.32f, 0});
    key = Make(ObjectTemplatePaths::Key, keyAt)->GetComponent<Key>();
    key->LinkDoor(door);
    SpawnPlayer({0, 2.5f, 0});
  }
  Door* D() const { return door->GetComponent<Door>(); }
  // A key counts as shown only if it can be both touched and seen.
  bool KeyShown() const { return key->GetComponent<Collider2D>()->enabled() && key->_displayer->enabled(); }
  bool Moving() const { return D()->Mover()->CurrentSpeed().Length() > 0; }
  /// Takes the key, lands, and waits out the whole opening.
  void OpenFully() {
    ASSERT_TRUE(StepUntil([&] { return D()->IsEnded(); }));
    // Extra steps after the door has ended, so that the player and other paused movers are running
    // again when the caller looks.
    Step(20);
  }

  GameObject* door = nullptr;
  Key* key = nullptr;
};

TEST_F(DoorKeyTest, KeyTakenInMidAirOpensTheDoorOnlyOnLanding) {
  Build({0, 1.2f, 0});
  ASSERT_TRUE(StepUntil([&] { return D()->IsOpened(); }));
  EXPECT_FALSE(player->IsInGround());
  EXPECT_FALSE(KeyShown());
  // Taking the key marks the door as opened at once, while its mover still stands. The two states
  // must not be confused.
  Step(3);
  EXPECT_FALSE(Moving()) << "the door waits for the landing";
  EXPECT_FALSE(player->_paused);
  ASSERT_TRUE(StepUntil([&] { return player->IsInGround(); }));
  Step(2);
  EXPECT_TRUE(Moving());
  EXPECT_TRUE(player->_paused);  // the player waits while the door slides
  OpenFully();
  // The slide is 0.64 units, which takes the door from 0.32 to the 0.96 used in the tests below.
  EXPECT_TRUE(Near(door->transform()->position(), {3, 0.32f + 0.64f, 0}));  // an upright door slides up
  EXPECT_FALSE(player->_paused);
  EXPECT_TRUE(player->enabled());
}

TEST_F(DoorKeyTest, DyingBeforeLandingClearsTheOpeningAndTheLandingThenDoesNothing) {
  Build({0, 1.2f, 0});
  ASSERT_TRUE(StepUntil([&] { return D()->IsOpened(); }));
  key->transform()->setPosition({-5, 5, 0});  // out of the respawned player's way
  levelManager->RespawnPlayer(0);
  ASSERT_TRUE(StepUntil([&] { return player->isAlive() && !player->isDead && KeyShown(); }));
  EXPECT_FALSE(D()->IsOpened());
  ASSERT_TRUE(StepUntil([&] { return player->IsInGround(); }));
  // Gives an opening left over from the first life time to show itself after the second landing.
  Step(30);
  EXPECT_FALSE(Moving());
  EXPECT_FALSE(player->_paused);
  EXPECT_TRUE(Near(door->transform()->position(), {3, 0.32f, 0}));
}

TEST_F(DoorKeyTest, RespawnClosesAnOpenedDoorUnlessACheckpointLockedIt) {
  for (bool locked : {false, true}) {
    // Each round needs a fresh world, so the fixture's setup and teardown are called by hand. The
    // framework also calls them around the test body, so both have to cope with being run twice in
    // a row.
    SetUp();
    Build({0, 0.3f, 0});  // taken on the ground: the door opens at once
    OpenFully();
    ASSERT_TRUE(Near(door->transform()->position(), {3, 0.96f, 0}));
    if (locked) key->OnCheckpointTaken();
    // Two deaths, because the checkpoint's lock must outlast more than the first respawn.
    for (int death = 0; death < 2; ++death) {
      // Done before every respawn: a key within the player's reach would be taken again and reopen
      // the door.
      key->transform()->setPosition({-5, 5, 0});
      levelManager->RespawnPlayer(0);
      ASSERT_TRUE(StepUntil([&] { return !player->isDead; }));
      Step(5);
      EXPECT_EQ(Near(door->transform()->position(), {3, 0.96f, 0}), locked) << "locked " << locked;
      EXPECT_EQ(D()->IsOpened(), locked);
      EXPECT_EQ(KeyShown(), !locked);
    }
    TearDown();
  }
}

TEST_F(DoorKeyTest, OtherMoversPauseWhileTheDoorOpensAndResumeWhereTheyStood) {
  Build({0, 0.3f, 0});
  GameObject* loaderObj = GameObject::Create("MapLoader");
  loaderObj->SetActive(false);  // a registry of movers only: no level is loaded
  MapLoader* loader = loaderObj->AddComponent<MapLoader>();
  MapLoader::instance = loader;
  GameObject* platform = Make(ObjectTemplatePaths::MovingPlatform, {-4, 3, 0});
  auto* mover = platform->GetComponent<MoveObjectAction>();
  // At 0.5 units/s the 3 units take 6 s, so the platform has a long first leg during which it can
  // be paused.
  mover->PathElements = {MoveElement({0, 0, 0}, 0, 0.5f), MoveElement({-3, 0, 0}, 0, 0.5f)};
  mover->ResetUpdateStartPosition();
  mover->DoInitialize();
  // The loader lists every mover that is not a door's own.
  EXPECT_TRUE(D()->Mover()->IsDoorMover());
  EXPECT_FALSE(mover->IsDoorMover());
  // Filled before the door starts to slide, because the movers to pause are found through this
  // list.
  loader->_moveList = {mover};
  ASSERT_TRUE(StepUntil([&] { return Moving(); }));
  Step(1);
  EXPECT_TRUE(mover->IsPaused());
  EXPECT_FALSE(D()->Mover()->IsPaused());
  Vec3 stood = platform->transform()->position();
  Step(30);
  EXPECT_TRUE(Near(platform->transform()->position(), stood));
  OpenFully();
  EXPECT_FALSE(mover->IsPaused());
  // The platform covers 0.01 units a step, so the 20 steps at the end of OpenFully can carry it
  // 0.2 further left, well past the 0.05 asked for.
  EXPECT_LT(platform->transform()->position().x, stood.x - 0.05f);
  // The static pointer would outlive the world that holds the loader, so it is cleared for the
  // tests that follow.
  MapLoader::instance = nullptr;
}

TEST_F(DoorKeyTest, AKeyWithoutADoorDoesNothing) {
  Build({0, 1.2f, 0});
  // Undoes the link made by Build. The player then falls straight through the key, which must stay
  // where it is.
  key->SetDoor(nullptr);
  ASSERT_TRUE(StepUntil([&] { return player->IsInGround(); }));
  EXPECT_TRUE(KeyShown());
  EXPECT_TRUE(player->enabled());
}

// The offset is the distance times (sin, cos) of the angle, so a growing angle turns it clockwise:
// up at 0, right at 90, down at 180.
TEST(DoorOffset, TurnsWithTheDoor) {
  EXPECT_TRUE(Near(Door::OpenOffset(2, 0), {0, 2, 0}));
  EXPECT_TRUE(Near(Door::OpenOffset(2, 90), {2, 0, 0}));
  EXPECT_TRUE(Near(Door::OpenOffset(2, 180), {0, -2, 0}));
}

}  // namespace
}  // namespace umb
