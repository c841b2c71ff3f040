#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>

#include "level/level_document.h"
#include "level/level_document_codec.h"
#include "level/level_templates.h"
#include "platform/render/screen.h"
#include "play/ghost_request.h"
#include "play/objects/object_templates.h"
#include "play/ghost_runner.h"
#include "play/run_recorder.h"
#include "play_fixture.h"

namespace umb::test {
namespace {

using nlohmann::json;

// A floor with the goal on cell 8, spikes along the ceiling and a gravity changer far off, which starts the
// level's gravity timer: a run that dawdles falls up into the spikes, so every frame of game time counts.
std::string CeilingLevel() {
  OrderedJson objects = OrderedJson::array();
  auto object = [&](int type, int x, int y) {
    objects.push_back({{"type", type}, {"index", 0}, {"scale", {1.0, 1.0}}, {"rot", 0}, {"tile", {x, y}},
                       {"tid", x * 10000 + y}, {"size", {1.0, 1.0}}, {"auto_rot", false}, {"can_move", false}});
  };
  object(static_cast<int>(ObjectType::Start), 1, 1);
  object(static_cast<int>(ObjectType::Goal), 8, 1);
  for (int x = 0; x <= 20; ++x) object(static_cast<int>(ObjectType::Spike), x, 4);
  object(static_cast<int>(ObjectType::GravityChanger), 19, 1);
  OrderedJson map;
  map["objects"] = objects;
  map["tilemaps"] = OrderedJson::array({{{"x0", 0}, {"x1", 20}, {"y0", 0}, {"y1", 0}, {"data", std::string(21 * 8, '0')}}});
  map["bg"] = 0;
  map["sub_bg"] = OrderedJson::array();
  return LevelDocumentCodec::Encode(map);
}

// What the server's check makes of a run: umbrafen-verify in a process of its own, as the server starts it.
json Verify(const std::string& document, const RecordedRun& run) {
  std::string request = json{{"document", document}, {"recording", run.input}, {"frames", run.frames}, {"path", true}}.dump();
  // One file per process: the tests of this binary run side by side.
  std::string in = ::testing::TempDir() + "verify_request_" + std::to_string(getpid()) + ".json";
  std::ofstream(in) << request;
  FILE* p = popen((std::string("'") + UMB_VERIFIER_BIN + "' < '" + in + "' 2>/dev/null").c_str(), "r");
  std::string out;
  for (char buf[4096]; p && std::fgets(buf, sizeof buf, p);) out += buf;
  if (p) pclose(p);
  std::remove(in.c_str());
  return json::parse(out, nullptr, false);
}

class RunRecorderTest : public PlayFixture {
 protected:
  void StartOnline(const std::string& document) {
    // The level's own objects (spikes, the gravity changer) as the game and the server's check build them.
    RegisterObjectTemplates();
    LevelTemplates::Register();
    auto& data = GlobalDataManager::Instance();
    data.PlayType = LevelPlayType::Online;
    data.CurrentLevelId = "0123456789abcdef0123";
    data.CurrentMapData = document;
    UserDefault::setCurrentLevel(-100);
    ASSERT_TRUE(Scenes::LoadImmediate("Level_Scene"));
  }
  void TearDown() override {
    GlobalDataManager::Instance().CurrentLevelId.clear();
    GhostRequest::Clear();
    PlayFixture::TearDown();
  }
};

// The run recorded in play reaches the goal in the same frame on the server's check, although the game was
// paused in the middle of it: the finger went up and down under the pause (the level does not see that) and was
// up when play went on (the level sees it lift then).
TEST_F(RunRecorderTest, ARunWithAPauseWinsInTheSameFrameOnTheServersCheck) {
  std::string document = CeilingLevel();
  StartOnline(document);
  Frames(129);
  FingerDown();
  Frames(12);
  Time::setTimeScale(0);  // a dialog over the level
  Frames(10);
  FingerUp();
  Frames(10);
  FingerDown();
  Frames(5);
  FingerUp();
  Frames(15);
  Time::setTimeScale(1);
  Frames(3);
  FingerDown();
  ASSERT_TRUE(FramesUntil([&] { return Player()->_didGoal; }, 600)) << "x=" << PlayerPos().x;
  Frames(1);
  ASSERT_TRUE(RunRecorder::LastWin().has_value());
  RecordedRun run = *RunRecorder::LastWin();
  EXPECT_TRUE(run.replayable);
  EXPECT_EQ(run.frames, Time::frameCount() - 1 - 40) << "the 40 frames under the pause are not the level's";
  EXPECT_EQ(run.path.size(), static_cast<std::size_t>(run.frames - 1));
  EXPECT_FALSE(run.levelDigest.empty());

  json checked = Verify(document, run);
  EXPECT_EQ(checked["outcome"], "win") << checked.dump() << " for " << run.input << " in " << run.frames;
  EXPECT_EQ(checked["frame"], run.frames);
  // The server's ghost of the run is the path the game recorded, pose for pose.
  auto ghost = GhostPath::Decode(checked.value("path", ""));
  ASSERT_TRUE(ghost);
  auto mine = GhostPath::Decode(run.path.Encode());
  ASSERT_EQ(ghost->size(), mine->size());
  for (std::size_t i = 0; i < mine->size(); ++i) {
    const GhostPose &a = ghost->poses()[i], &b = mine->poses()[i];
    ASSERT_TRUE(a.x == b.x && a.y == b.y && a.visible == b.visible)
        << "frame " << i + 1 << ": server " << a.x << "," << a.y << " game " << b.x << "," << b.y;
  }
}

// A ghost runs beside the player without touching anything: the server's path of the same run lies exactly
// under the player frame after frame, and the level ends as the server saw it.
TEST_F(RunRecorderTest, AGhostOfTheSameRunMovesWithThePlayerAndChangesNothing) {
  std::string document = CeilingLevel();
  RecordedRun same;
  same.input = "130 down\n";
  same.frames = 600;
  json checked = Verify(document, same);
  ASSERT_EQ(checked["outcome"], "win") << checked.dump();
  auto path = GhostPath::Decode(checked.value("path", ""));
  ASSERT_TRUE(path);

  GhostRequest::Set("0123456789abcdef0123", *path, "alice");
  StartOnline(document);
  Frames(1);
  GhostRunner* ghost = FindObjectOfType<GhostRunner>();
  ASSERT_NE(ghost, nullptr);
  EXPECT_EQ(ghost->gameObject()->GetComponentInChildren<Collider2D>(true), nullptr) << "nothing to touch";
  EXPECT_EQ(ghost->gameObject()->GetComponentInChildren<Rigidbody2D>(true), nullptr);
  Frames(128);
  FingerDown();
  int compared = 0;
  while (!Player()->_didGoal && compared < 600) {
    Frames(1);
    if (Player()->_didGoal) break;
    Vec3 at = ghost->transform()->position(), player = PlayerPos();
    ASSERT_NEAR(at.x, player.x, 1.0f / 512) << "frame " << Time::frameCount();
    ASSERT_NEAR(at.y, player.y, 1.0f / 512) << "frame " << Time::frameCount();
    ++compared;
  }
  EXPECT_GT(compared, 30);
  EXPECT_EQ(Time::frameCount(), checked["frame"].get<std::int64_t>()) << "the level ends as the server saw it";
}

// On a 4:3 screen the opening pan takes the time it takes at 16:9 (where the server's check plays), so the same
// finger wins in the same frame: the player is released in the same frame on every screen.
TEST_F(RunRecorderTest, TheSameRunWinsInTheSameFrameOnANarrowerScreen) {
  std::string document = CeilingLevel();
  RecordedRun run;
  run.input = "130 down\n";
  run.frames = 600;
  json checked = Verify(document, run);
  ASSERT_EQ(checked["outcome"], "win");
  Screen::SetSize(1024, 768);
  StartOnline(document);
  Frames(129);
  FingerDown();
  bool won = FramesUntil([&] { return Player()->_didGoal; }, 600);
  Screen::SetSize(1280, 720);
  ASSERT_TRUE(won);
  EXPECT_EQ(Time::frameCount(), checked["frame"].get<std::int64_t>());
}

}  // namespace
}  // namespace umb::test
