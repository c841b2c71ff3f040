/*
 * Covers how a level gets loaded, played and ended: start orientation, document levels, dialogs
 * that stop time, timed checkpoints, camera limits, deaths at the level's edge and the online
 * score. Most tests build a flat level in code and step frames until a state appears. Document
 * levels replace the edit template with a fake builder, whose objects the loader then links by
 * their order. The score test runs without the fixture and so sets up and clears its own world and
 * analytics.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "play/camera_move_start.h"
#include "play/play_interfaces.h"
#include "play/portal_controller.h"
#include "play/render_bridge.h"
#include "play/smooth_follow_camera2d.h"
#include "play_fixture.h"
#include "services/analytics/online_level_stat_tracker.h"
#include "ui/dialogs/dialog.h"
#include "ui/dialogs/dialog_manager.h"

namespace umb::test {
namespace {

TEST_F(PlayFixture, AStartPointTurnedHalfwayRunsLeftWithGravityUpAndTheAttemptTextBelow) {
  LevelSpec s = FlatLevel();
  s.start = {10, 2, 0};
  s.startRotation = 180;
  // The flat level has no ceiling, so a player pulled upwards has nothing to stand on and the test
  // does not wait for ground.
  StartOn(s);
  EXPECT_FALSE(Player()->isMoveRight);
  EXPECT_FLOAT_EQ(Player()->getGravityScale(), -1) << "once the start pan has released it";
  EXPECT_LT(Player()->transform()->localScale().x, 0);
  EXPECT_LT(Player()->transform()->localScale().y, 0);
  Vec3 text = MapLoader::instance->attemptText->transform()->position();
  EXPECT_NEAR(text.x, 10, 1e-4f);
  EXPECT_NEAR(text.y, 2 - 0.64f, 1e-4f);
}

/// A key that remembers the door it was given.
class FakeKey : public Component, public IDoorKey {
 public:
  GameObject* door = nullptr;
  // Counts the calls, which tells a key that was never linked from one that was given a null door.
  int links = 0;
  void LinkDoor(GameObject* d) override {
    door = d;
    ++links;
  }
};

/// The document builder of the edit template, standing in for the level module's: a floor, a start, three
/// keys, two doors and three teleports, in that order.
class FakeBuilder : public Component, public IMapDataLoader {
 public:
  static inline std::string lastDocument;
  // Static because the template creates the builder during the scene load, when the test has no
  // instance to set up yet. The value outlives a test, so the fixture below resets it.
  static inline bool fail = false;
  std::vector<GameObject*> keys, doors, teleports;
  bool LoadMap(const std::string& document) override {
    // Stored before the failure check, so a failing build also shows which document it was given.
    lastDocument = document;
    if (fail) return false;
    World::BuildScope scope;
    GameObject* floor = GameObject::Create("Floor", transform());
    floor->setLayer(PlayLayers::Wall);
    floor->transform()->setPosition({0, -0.32f, 0});
    floor->AddComponent<BoxCollider2D>()->setSize({20, 0.64f});
    GameObject* start = GameObject::Create("Start", transform());
    start->transform()->setPosition({0, 0.4f, 0});
    start->AddComponent<StartPoint>();
    for (int i = 0; i < 3; ++i) {
      GameObject* k = GameObject::Create("Key", transform());
      k->AddComponent<FakeKey>();
      keys.push_back(k);
    }
    for (int i = 0; i < 2; ++i) doors.push_back(GameObject::Create("Door", transform()));
    for (int i = 0; i < 3; ++i) {
      GameObject* t = Templates::Instantiate("Items/Teleport", transform());
      // The teleports stand at x = 2, 5 and 8, so a destination shows which partner was chosen.
      t->transform()->setPosition({2.0f + 3 * i, 1, 0});
      teleports.push_back(t);
    }
    return true;
  }
  // Centre and half size: x from -10 to 10 and y from -2 to 6.
  BoundsBox GetLimitBounds() const override { return {{0, 2, 0}, {10, 4, 0}}; }
  std::vector<GameObject*> GetKeys() const override { return keys; }
  std::vector<GameObject*> GetDoors() const override { return doors; }
  std::vector<GameObject*> GetTeleports() const override { return teleports; }
};

class DocumentLevel : public PlayFixture {
 protected:
  void SetUp() override {
    // The base setup comes first because it resets the engine and registers the play templates.
    // Its teardown clears the templates, this one included.
    PlayFixture::SetUp();
    FakeBuilder::fail = false;
    Templates::Register("Levels/World1/EditLevel", [](Transform* parent) {
      GameObject* o = GameObject::Create("EditLevel", parent);
      o->AddComponent<FakeBuilder>();
      return o;
    });
  }
  // A failed ASSERT in here returns only from this helper, so a caller that needs the player or
  // the builder checks for it again.
  void LoadDocument(LevelPlayType type) {
    auto& data = GlobalDataManager::Instance();
    data.PlayType = type;
    data.CurrentMapData = "{\"doc\":1}";
    UserDefault::setCurrentLevel(-100);
    ASSERT_TRUE(Scenes::LoadImmediate("Level_Scene"));
    Frames(1);
  }
};

TEST_F(DocumentLevel, KeysOpenTheDoorOfTheirIndexAndTeleportsPairUpInOrder) {
  LoadDocument(LevelPlayType::Online);
  auto* builder = FindObjectOfType<FakeBuilder>();
  ASSERT_NE(builder, nullptr);
  EXPECT_EQ(FakeBuilder::lastDocument, "{\"doc\":1}");
  EXPECT_TRUE(GlobalDataManager::Instance().CurrentMapData.empty()) << "the request is used up";
  auto key = [&](int i) { return builder->keys[i]->GetComponent<FakeKey>(); };
  EXPECT_EQ(key(0)->door, builder->doors[0]);
  EXPECT_EQ(key(1)->door, builder->doors[1]);
  EXPECT_EQ(key(2)->links, 0) << "a third key opens nothing";
  // Pairs form two by two and point at each other: 0 goes to x = 5 and 1 back to x = 2. The third
  // has no partner and keeps the default destination.
  auto dest = [&](int i) { return builder->teleports[i]->GetComponent<PortalController>()->destination; };
  EXPECT_EQ(dest(0), builder->teleports[1]->transform()->position());
  EXPECT_EQ(dest(1), builder->teleports[0]->transform()->position());
  EXPECT_EQ(dest(2), Vec3{}) << "an odd last teleport leads nowhere";
  EXPECT_EQ(MapLoader::instance->_setting->levelBounds, builder->GetLimitBounds());
  EXPECT_NE(LevelManager::instance->GetComponent<OnlineLevelStatTracker>(), nullptr);
}

// The player is enabled without the tap that ends the pan in other levels, and the camera is
// already over it.
TEST_F(DocumentLevel, AnEditorTestPlayStartsAtOnceWithoutAPan) {
  LoadDocument(LevelPlayType::Editor);
  ASSERT_NE(Player(), nullptr);
  Frames(1);
  EXPECT_TRUE(Player()->enabled());
  EXPECT_EQ(FindObjectOfType<CameraMoveStart>(), nullptr);
  GameObject* cam = RenderBridge::MainCamera();
  EXPECT_NEAR(cam->transform()->position().x, PlayerPos().x, 0.05f);
}

TEST_F(DocumentLevel, ABrokenDocumentSaysLevelLoadFailedAndBuildsNoPlayer) {
  FakeBuilder::fail = true;
  LoadDocument(LevelPlayType::Online);
  EXPECT_TRUE(MapLoader::instance->LoadFailed());
  EXPECT_EQ(Player(), nullptr);
  EXPECT_EQ(CountLines("Level load failed!"), 1);
}

TEST_F(PlayFixture, ANoticeOverThePauseDialogKeepsTimeStoppedUntilThePauseDialogCloses) {
  StartOn(FlatLevel());
  DialogManager& dialogs = DialogManager::GetOrCreate();
  auto open = [&](const char* name) {
    auto* d = GameObject::Create(name)->AddComponent<Dialog>();
    dialogs.Push(d);
    d->Show();
    // Half a second of steps. The first dialog has already set the time scale to 0, so an
    // animation on scaled time would not advance here.
    Frames(30);  // the open animation runs on real time
    return d;
  };
  Dialog* pause = open("Pause");
  EXPECT_EQ(Time::timeScale(), 0);
  Dialog* notice = open("Notice");
  EXPECT_EQ(Time::timeScale(), 0);
  notice->Hide();
  Frames(30);
  // The notice must have left the manager by now, or the zero time scale below could be its own
  // doing.
  ASSERT_EQ(dialogs.DialogCount(), 1);
  EXPECT_EQ(Time::timeScale(), 0) << "the pause dialog is still open";
  pause->Hide();
  EXPECT_EQ(Time::timeScale(), 1) << "time runs again as the last dialog begins to close";
  Frames(30);
  EXPECT_EQ(dialogs.DialogCount(), 0);
  EXPECT_EQ(Time::timeScale(), 1);
}

// Riding is set up as the player having a parent object. Both rounds are otherwise the same, so
// the parent alone decides between one record and two.
TEST_F(PlayFixture, TheTimedCheckpointIsTakenOnTheGroundButNotWhileRiding) {
  for (bool riding : {false, true}) {
    SCOPED_TRACE(riding ? "riding" : "standing");
    StartOn(FlatLevel());
    WaitGrounded();
    auto& checkpoints = CheckpointManager::GetInstance();
    checkpoints.Enabled = true;
    ASSERT_EQ(checkpoints.GetCheckpointCount(), 1);
    // Far enough from the start marker for a new record.
    Player()->transform()->setPosition({10, 0.3f, 0});
    WaitGrounded();
    if (riding) Player()->transform()->SetParent(GameObject::Create("Platform")->transform(), true);
    // Restarting the timer here makes the wait independent of the frames spent landing. The 305
    // frames are five seconds and a small margin, enough for one record but not for a second.
    LevelManager::instance->currTime = 0;
    Frames(5 * 60 + 5);
    EXPECT_EQ(checkpoints.GetCheckpointCount(), riding ? 1 : 2);
  }
}

// The start and 25 more make 26 records, so 6 have to go. The start keeps slot 0 and the oldest
// after it are dropped, which puts x = 7 in slot 1 and x = 25 in slot 19.
TEST_F(PlayFixture, TwentyFiveRecordsKeepTwentyAndTheLevelStart) {
  StartOn(FlatLevel());
  WaitGrounded();
  auto& checkpoints = CheckpointManager::GetInstance();
  Vec3 start = checkpoints.GetLastCheckpoint().position;
  checkpoints.Enabled = true;
  for (int i = 1; i <= 25; ++i) {
    Player()->transform()->setPosition({static_cast<float>(i), 0.3f, 0});
    // Forced, because steps of one unit are too short for an automatic record.
    checkpoints.AddCheckpoint(true);
  }
  std::vector<PlayerData> records = checkpoints.records();
  EXPECT_EQ(checkpoints.GetCheckpointCount(), 20);
  ASSERT_EQ(records.size(), 20u);
  EXPECT_EQ(records[0].position, start);
  EXPECT_NEAR(records[1].position.x, 7, 1e-4f) << "records 1 to 6 were dropped, oldest first";
  EXPECT_NEAR(records[19].position.x, 25, 1e-4f);
  int shown = 0;
  for (GameObject* m : checkpoints.markers()) shown += m->activeSelf();
  EXPECT_EQ(shown, 19) << "every marker but the level start's";
}

TEST_F(PlayFixture, AViewWiderOrTallerThanTheLevelStaysOnItsCentre) {
  StartOn(FlatLevel());
  auto* follow = RenderBridge::MainCamera()->GetComponent<SmoothFollowCamera2D>();
  // View 5 high and 5 x 16/9 wide.
  follow->SetLimitBound({{3, 1, 0}, {2, 1, 0}});
  EXPECT_FLOAT_EQ(follow->minX(), 3);
  EXPECT_FLOAT_EQ(follow->maxX(), 3);
  EXPECT_FLOAT_EQ(follow->minY(), 1);
  EXPECT_FLOAT_EQ(follow->maxY(), 1);
  // Now x runs from -20 to 20 and y from -10 to 10. The limits move in by half the view: minX is
  // about -20 + 4.44 = -15.56 and maxY is 7.5.
  follow->SetLimitBound({{0, 0, 0}, {20, 10, 0}});
  float halfW = 2.5f * follow->ViewAspect();
  EXPECT_NEAR(follow->minX(), -20 + halfW, 1e-4f);
  EXPECT_NEAR(follow->maxY(), 10 - 2.5f, 1e-4f);
  Player()->transform()->setPosition({-100, 0.3f, 0});
  // The camera follows smoothly, so it gets two seconds to reach the limit.
  Frames(120);
  EXPECT_NEAR(RenderBridge::MainCamera()->transform()->position().x, -20 + halfW, 1e-3f);
}

// Each case puts the player one unit past one side. Only the coordinate that crossed is pulled
// back to the limit, and the other stays as it was.
TEST_F(PlayFixture, LeavingTheLevelOnAKillingSideDiesWithThatSidesCauseAndIsHeldAtTheLimit) {
  // FlatLevel's bounds: x -3 .. 59, y -3 .. 5.
  struct Case {
    Vec3 out;
    int cause;
    Vec2 held;
  } cases[] = {{{-4, 1, 0}, 10001, {-3, 1}}, {{60, 1, 0}, 10002, {59, 1}},
               {{10, -4, 0}, 10003, {10, -3}}, {{10, 6, 0}, 10004, {10, 5}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.cause);
    LevelSpec s = FlatLevel();
    // Runs while the level template is being built, so the flags are set before play starts.
    s.extra = [](GameObject*, LevelSetting* setting) {
      setting->killOnOutOfLeft = setting->killOnOutOfRight = setting->killOnOutOfTop = setting->killOnOutOfBottom = true;
    };
    StartOn(s);
    WaitGrounded();
    // The sink is shared by all four rounds, and without clearing it the die event of an earlier
    // round would be counted again.
    sink->events.clear();
    Player()->transform()->setPosition(c.out);
    // Without gravity the player does not fall before the position check, so the held point can be
    // compared exactly.
    Player()->physicsBody->setGravityScale(0);
    ASSERT_TRUE(FramesUntil([&] { return Player()->isDead; }, 5));
    Frames(2);
    EXPECT_NEAR(PlayerPos().x, c.held.x, 1e-3f);
    EXPECT_NEAR(PlayerPos().y, c.held.y, 1e-3f);
    ASSERT_EQ(EventCount("die"), 1);
    for (auto& [name, params] : sink->events)
      if (name == "die") {
        EXPECT_EQ(params["enemy_index"], c.cause);
      }
  }
}

// Up to 2000 attempts the bonus is 2001 less the attempts: 400 - 30 + 2001 = 2371 with none and
// 400 - 30 + 1 = 371 with 2000. Beyond that it is a flat 1000, so 2001 and 2500 attempts both give
// 1370.
TEST(OnlineLevelScore, FourHundredLessTheTimePlusTheAttemptBonus) {
  struct Case {
    int attempts;
    float time;
    float score;
  } cases[] = {{0, 30, 2371}, {2500, 30, 1370}, {2000, 30, 371}, {2001, 30, 1370}};
  for (const Case& c : cases) {
    World::BuildScope scope;
    float reported = -1;
    std::string id;
    test::FakePlayServices play;
    play.completeOnline = [&](const std::string& levelId, float, float, float score) {
      id = levelId;
      reported = score;
    };
    InstallAnalytics(nullptr, play);
    GlobalDataManager::Instance().CurrentLevelId = "lvl-7";
    auto* tracker = GameObject::Create("Tracker")->AddComponent<OnlineLevelStatTracker>();
    for (int i = 0; i < c.attempts; ++i) tracker->IncreaseAttemptCount();
    tracker->TrackLevelCompleted(-100, 12, c.time);
    EXPECT_FLOAT_EQ(reported, c.score) << c.attempts << " attempts";
    EXPECT_EQ(id, "lvl-7");
    // The callback writes to locals of this round, so analytics is uninstalled before they go out
    // of scope.
    UninstallAnalytics();
    Engine::Instance().ResetWorld();
  }
  GlobalDataManager::Instance().CurrentLevelId.clear();
}

}  // namespace
}  // namespace umb::test

namespace umb::test {
namespace {

// Loads the scene directly, since the fixture's LoadLevel would store a level index first. The
// load itself turns the stored -1 into 0.
TEST_F(PlayFixture, AProfileThatNeverChoseALevelPlaysTheFirstOne) {
  RegisterLevel(0, FlatLevel());
  ASSERT_EQ(UserDefault::getCurrentLevel(), -1);
  ASSERT_TRUE(Scenes::LoadImmediate("Level_Scene"));
  Frames(1);
  EXPECT_NE(Player(), nullptr);
  EXPECT_FALSE(MapLoader::instance->LoadFailed());
  EXPECT_EQ(UserDefault::getCurrentLevel(), 0);
}

TEST_F(PlayFixture, AMissingBuiltInLevelSaysLevelLoadFailed) {
  UserDefault::setCurrentLevel(41);
  ASSERT_TRUE(Scenes::LoadImmediate("Level_Scene"));
  Frames(1);
  EXPECT_TRUE(MapLoader::instance->LoadFailed());
  EXPECT_EQ(Player(), nullptr);
  // Template names count from 1, so index 41 asks for Level042, which is not registered.
  EXPECT_EQ(CountLines("Level template is missing: Levels/World1/Level042"), 1);
}

}  // namespace
}  // namespace umb::test
