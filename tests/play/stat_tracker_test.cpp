/*
 * Checks what the two stat trackers write to the stored counters, what they send to analytics and
 * what reaches the win dialog. The tests build a tracker on a bare object and call it directly,
 * with no level running, then compare UserDefault, the recorded events and the dialog callback
 * with what is expected. PreviewManager and GlobalDataManager are shared state that steers the
 * results, so a test sets them before the calls that depend on them.
 */
#include <gtest/gtest.h>

#include "core/preview_manager.h"
#include "play_fixture.h"
#include "services/analytics/editor_stat_tracker.h"
#include "services/analytics/game_stat_tracker.h"

namespace umb::test {
namespace {

class Trackers : public PlayFixture {
 protected:
  void TearDown() override {
    // The preview loop ends with the count at 1, and the manager is shared, so without this a
    // later test would start in preview mode.
    PreviewManager::Instance().PreviewChanceCount = 0;
    PlayFixture::TearDown();
  }
};

TEST_F(Trackers, PreviewModeLeavesTheCountersButStillCountsTheLevelsTries) {
  UserDefault::setCurrentLevel(6);
  for (bool preview : {false, true}) {
    SCOPED_TRACE(preview ? "preview" : "normal");
    PreviewManager::Instance().PreviewChanceCount = preview ? 1 : 0;
    World::BuildScope scope;
    auto* tracker = GameObject::Create("Tracker")->AddComponent<GameStatTracker>();
    // Read anew in each pass, since the normal pass has already raised the stored values.
    int jumps = UserDefault::getJumpCount(), walls = UserDefault::getHitWallCount();
    int attempts = UserDefault::getTotalAttemptCountByLevel(6), tries = UserDefault::GetLevelTryCount(6);
    float total = UserDefault::getTotalGameTime();
    tracker->IncreaseJumpCount();
    tracker->IncreaseWallCount();
    tracker->IncreaseAttemptCount();
    int dead = tracker->TrackPlayerDie(2, 4, 3.0f, 9.5f);
    // The 4 passed to TrackPlayerDie comes back as 5 in the normal pass and as 4 in preview.
    int step = preview ? 0 : 1;
    EXPECT_EQ(UserDefault::getJumpCount(), jumps + step);
    EXPECT_EQ(UserDefault::getHitWallCount(), walls + step);
    EXPECT_EQ(UserDefault::getTotalAttemptCountByLevel(6), attempts + step);
    EXPECT_FLOAT_EQ(UserDefault::getTotalGameTime(), total + (preview ? 0 : 3.0f));
    EXPECT_EQ(dead, 4 + step);
    EXPECT_EQ(UserDefault::GetLevelTryCount(6), tries + 1) << "always";
    EXPECT_FLOAT_EQ(UserDefault::GetLevelTryTime(6), 9.5f) << "always";
    // The tracker's own count rises in both modes; it is 1 each time because each pass creates a
    // new tracker.
    EXPECT_EQ(tracker->_attemptCount, 1);
  }
  // The death reports the new try count and the level as "level_007", parameters in their order.
  auto& [name, params] = sink->events[sink->events.size() - 2];
  // These are the last two events, so they come from the preview pass: deaths are reported in
  // preview too. Each pass adds one try, hence try_count 2, and stored level 6 is reported as 007.
  EXPECT_EQ(name, "die");
  EXPECT_EQ(params.dump(), R"({"enemy_index":2,"try_count":2,"level":"level_007","time":3.0})");
  EXPECT_EQ(sink->Names().back(), "play:failed");
}

TEST_F(Trackers, AnEditorWinMarksTheLevelVerifiedAndShowsTheWinDialogWithoutScore) {
  GlobalDataManager::Instance().PlayType = LevelPlayType::Editor;
  UserDefault::SetCurrentEditLevelId("my-level");
  PlayServices::WinInfo shown;
  bool dialog = false;
  play.winDialog = [&](const PlayServices::WinInfo& info) {
    shown = info;
    dialog = true;
  };
  World::BuildScope scope;
  auto* tracker = GameObject::Create("Tracker")->AddComponent<EditorStatTracker>();
  tracker->IncreaseAttemptCount();
  tracker->IncreaseAttemptCount();
  // The 7.5 and the 21 must come out again below as winTime and totalPlayTime; the two attempts
  // before it give attemptCount 2.
  tracker->TrackLevelCompleted(-100, 7.5f, 21);
  EXPECT_FALSE(UserDefault::IsEditorLevelVerify("my-level")) << "not before the win animation ends";
  tracker->LoadNextScreen();
  EXPECT_TRUE(UserDefault::IsEditorLevelVerify("my-level"));
  ASSERT_TRUE(dialog);
  EXPECT_EQ(shown.attemptCount, 2);
  EXPECT_FLOAT_EQ(shown.totalPlayTime, 21);
  EXPECT_FLOAT_EQ(shown.winTime, 7.5f);
  EXPECT_EQ(shown.score, -1);
  EXPECT_FLOAT_EQ(shown.difficulty, 0);
  // Achievements are not reported to analytics from a test play.
  AnalyticsHelper::Instance().TrackAchievement("first_jump");
  EXPECT_EQ(EventCount("achievement"), 0);
  // The same call now gets through, which shows that the play type alone held it back.
  GlobalDataManager::Instance().PlayType = LevelPlayType::Normal;
  AnalyticsHelper::Instance().TrackAchievement("first_jump");
  EXPECT_EQ(EventCount("achievement"), 1);
}

}  // namespace
}  // namespace umb::test
