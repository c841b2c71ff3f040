/*
 * Checks which events create a respawn record and which leave the list alone, driving the
 * checkpoint manager directly on a level built in code. The tests count records, with the level
 * start as the first, then read the last one for position and direction. The manager is one shared
 * instance, so records and its on/off switch carry through a test until a level load or the
 * fixture's teardown resets them.
 */
#include <gtest/gtest.h>

#include "play/check_point.h"
#include "play/new_check_point.h"
#include "play_fixture.h"

namespace umb::test {
namespace {

CheckpointManager& Checkpoints() { return CheckpointManager::GetInstance(); }

TEST_F(PlayFixture, AFreshLevelHasOnlyTheStartAndDyingReturnsThere) {
  StartOn(FlatLevel());
  WaitGrounded();
  ASSERT_EQ(Checkpoints().GetCheckpointCount(), 1);
  Vec3 start = Checkpoints().GetLastCheckpoint().position;
  EXPECT_NEAR(start.y, 0.4f + 0.6f, 1e-4f) << "0.6 above the start";
  Checkpoints().RemoveCheckpoint();
  Checkpoints().AddCheckpoint(true);  // the add button does nothing while the system is off
  EXPECT_EQ(Checkpoints().GetCheckpointCount(), 1);
  // Holding the finger for 60 frames moves the player off the start, so the position checks after
  // the respawn can tell a return from never having left.
  FingerDown();
  Frames(60);
  FingerUp();
  LevelManager::instance->RespawnPlayer(0);
  ASSERT_TRUE(FramesUntil([&] { return !Player()->isDead; }, 120));
  EXPECT_NEAR(PlayerPos().x, start.x, 1e-3f);
  EXPECT_NEAR(PlayerPos().y, start.y, 1e-3f);
  Checkpoints().Enabled = true;
  Checkpoints().RemoveCheckpoint();
  EXPECT_EQ(Checkpoints().GetCheckpointCount(), 1) << "the level start is never removed";
}

// Offsets are measured from where the player stands, but the distance that counts is to the newest
// record. Offset 2 is too near the start, 3 is just enough, 3 again is 0 from the last one and is
// refused unless forced, and 6 is 3 further on.
TEST_F(PlayFixture, AnAutomaticRecordNeedsThreeUnitsFromTheLastMarkerButTheButtonAddsOnTheSpot) {
  StartOn(FlatLevel());
  WaitGrounded();
  Checkpoints().Enabled = true;
  Vec3 at = PlayerPos();
  struct Case {
    float dx;
    bool force;
    int count;
  } cases[] = {{2, false, 1}, {3, false, 2}, {3, false, 2}, {3, true, 3}, {6, false, 4}};
  for (const Case& c : cases) {
    Player()->transform()->setPosition(at + Vec3{c.dx, 0, 0});
    Checkpoints().AddCheckpoint(c.force);
    EXPECT_EQ(Checkpoints().GetCheckpointCount(), c.count) << "dx " << c.dx << (c.force ? " forced" : "");
  }
  int shown = 0;
  for (GameObject* m : Checkpoints().markers()) shown += m->activeSelf();
  EXPECT_EQ(shown, 3) << "markers show for every record but the start";
  Checkpoints().RemoveCheckpoint();
  EXPECT_EQ(Checkpoints().GetCheckpointCount(), 3);
  EXPECT_EQ(Checkpoints().markers().size(), 3u);
  // The removed record leaves 3 markers in use, the start's hidden one included, and 3 + 17 makes
  // a pool of 20.
  EXPECT_EQ(Checkpoints().spareMarkers().size(), 17u) << "the removed record's marker is a spare again";
}

// Adding the same object twice gives one record, and turning it round gives another. The manager's
// switch is left off here, so level checkpoints are recorded without it.
TEST_F(PlayFixture, ALevelCheckpointAddsOneRecordPerDirection) {
  StartOn(FlatLevel());
  GameObject* cp = GameObject::Create("CheckPoint");
  cp->transform()->setPosition({5, 0.3f, 0});
  auto* checkpoint = cp->AddComponent<CheckPoint>();
  Checkpoints().AddCheckPointObject(checkpoint);
  Checkpoints().AddCheckPointObject(checkpoint);
  EXPECT_EQ(Checkpoints().GetCheckpointCount(), 2);
  PlayerData r = Checkpoints().GetLastCheckpoint();
  // The respawn position is raised by 0.6 from 0.3, while worldPos keeps the object's own point.
  EXPECT_NEAR(r.position.y, 0.9f, 1e-4f);
  EXPECT_EQ(r.worldPos, (Vec2{5, 0.3f}));
  EXPECT_NE(r.hash, 0);
  checkpoint->movingRight = false;
  Checkpoints().AddCheckPointObject(checkpoint);
  EXPECT_EQ(Checkpoints().GetCheckpointCount(), 3);
  EXPECT_FALSE(Checkpoints().GetLastCheckpoint().isMoveRight);
}

TEST_F(PlayFixture, ANewCheckpointRemembersThePlayersStateOrWaitsForItsOwnDirection) {
  for (bool remember : {true, false}) {
    SCOPED_TRACE(remember ? "remembers" : "own direction");
    StartOn(FlatLevel());
    WaitGrounded();
    GameObject* cp = Templates::Instantiate("Items/Checkpoint0");
    cp->transform()->setPosition({6, 0.32f, 0});
    auto* checkpoint = cp->GetComponent<NewCheckPoint>();
    checkpoint->SetRememberLastState(remember);
    Frames(1);  // its start works out its direction: right, normal gravity
    ASSERT_TRUE(checkpoint->movingRight);
    // The player now faces left against a checkpoint that points right, which is what separates
    // the two modes.
    Player()->SetupMoveRight(false);
    checkpoint->DoActionTriggerPlayer(Player()->gameObject());
    EXPECT_EQ(Checkpoints().GetCheckpointCount(), remember ? 2 : 1);
    if (remember) {
      EXPECT_FALSE(Checkpoints().GetLastCheckpoint().isMoveRight) << "the player's own direction";
      EXPECT_TRUE(cp->GetComponent<Collider2D>()->enabled()) << "stays touchable";
      checkpoint->OnTriggerEnter2D(Player()->playerCollider);
      checkpoint->OnTriggerExit2D(Player()->playerCollider);
      EXPECT_FALSE(checkpoint->added) << "can be taken again once left";
    } else {
      Player()->SetupMoveRight(true);
      checkpoint->DoActionTriggerPlayer(Player()->gameObject());
      EXPECT_EQ(Checkpoints().GetCheckpointCount(), 2);
      EXPECT_FALSE(cp->GetComponent<Collider2D>()->enabled()) << "taken once, then off";
    }
    EXPECT_EQ(MapLoader::instance->checkPoint, cp);
  }
}

}  // namespace
}  // namespace umb::test
