#include <gtest/gtest.h>

#include <algorithm>

#include "play/level_manager.h"
#include "play_fixture.h"

namespace umb::test {
namespace {

/// Floor, a two-unit pit with spikes on its bottom, a lower floor beyond it with the goal, a checkpoint
/// before the pit. Clearing the pit needs a full-speed run; a run that eases off before the edge falls in.
LevelSpec PitLevel() {
  LevelSpec s;
  s.start = {0, 0.4f, 0};
  s.walls = {{{3.5f, -0.32f}, {9, 0.64f}},        // floor A, top at 0, right edge at x = 8
             {{9, -1.82f}, {2, 0.64f}},            // pit floor, top at -1.5
             {{13, -0.96f}, {6, 0.64f}},           // floor B, top at -0.64
             {{-1.32f, 1}, {0.64f, 4}},            // left wall
             {{16.32f, 1}, {0.64f, 4}}};           // right wall
  s.spikes = {{{9, -1.3f}, {2, 0.4f}}};
  s.checkpoints = {{4, 0.32f}};
  s.goals = {{14, -0.3f}};
  s.bounds = {{7.5f, 0.5f, 0}, {9, 4, 0}};
  return s;
}

TEST_F(PlayFixture, DiesOnceOnTheSpikeRespawnsAtTheCheckpointAndReachesTheGoal) {
  RegisterLevel(0, PitLevel());
  RegisterLevel(1, PitLevel());
  LoadLevel(0);
  ASSERT_NE(Player(), nullptr);
  SkipPan();
  ASSERT_TRUE(Player()->enabled());
  ASSERT_TRUE(FramesUntil([&] { return Player()->IsInGround(); }, 120));

  // First run: ease off before the edge and drift into the pit.
  FingerDown();
  ASSERT_TRUE(FramesUntil([&] { return PlayerPos().x > 7.0f; }, 300));
  FingerUp();
  ASSERT_TRUE(FramesUntil([&] { return Player()->isDead; }, 240)) << "x=" << PlayerPos().x;
  EXPECT_EQ(CheckpointManager::GetInstance().GetCheckpointCount(), 2) << "the level start and the checkpoint";

  // Back at the checkpoint, standing.
  ASSERT_TRUE(FramesUntil([&] { return !Player()->isDead; }, 120));
  EXPECT_NEAR(PlayerPos().x, 4.0f, 0.01f);
  ASSERT_TRUE(FramesUntil([&] { return Player()->IsInGround(); }, 120));

  // Second run: hold the finger over the pit to the goal.
  FingerDown();
  ASSERT_TRUE(FramesUntil([&] { return Player()->_didGoal; }, 600)) << "x=" << PlayerPos().x;
  EXPECT_EQ(Player()->deadCount, 1);
  float won = Player()->gameTime;
  ASSERT_TRUE(FramesUntil([&] { return Scenes::HasPendingLoad() || UserDefault::getCurrentLevel() == 1; }, 10));

  EXPECT_NEAR(UserDefault::getTimeByLevel(1), won, 1e-4f) << "time under the 1-based number";
  EXPECT_GT(won, 1.0f);
  EXPECT_EQ(UserDefault::getTotalAttemptCountByLevel(0), 2) << "the start and one respawn";
  EXPECT_EQ(UserDefault::getCurrentLevel(), 1);
  EXPECT_TRUE(UserDefault::isLevelUnlocked(1));
  EXPECT_EQ(UserDefault::GetLevelTryCount(1), 0);

  std::vector<std::string> names = sink->Names();
  std::vector<std::string> expected = {"play:start", "die", "play:failed", "play:goal"};
  auto it = names.begin();
  for (const std::string& e : expected) {
    it = std::find(it, names.end(), e);
    ASSERT_NE(it, names.end()) << "missing in order: " << e;
  }
  auto die = std::find_if(sink->events.begin(), sink->events.end(), [](auto& e) { return e.first == "die"; });
  EXPECT_EQ((*die).second["enemy_index"], 0);
  EXPECT_EQ((*die).second["level"], "level_001");

  // The portal animation ends, the next level loads behind the fade and starts.
  ASSERT_TRUE(FramesUntil(
      [&] {
        return std::any_of(sink->events.begin(), sink->events.end(), [](auto& e) {
          return e.first == "play" && e.second["result"] == "start" && e.second["level"] == "level_002";
        });
      },
      600)) << ::testing::PrintToString(sink->Names());
}

}  // namespace
}  // namespace umb::test
