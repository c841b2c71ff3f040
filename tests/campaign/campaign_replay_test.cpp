// Every built-in level is replayed from its recorded input to the goal, with no death on the way.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <regex>
#include <set>
#include <string>

#include "platform/input/input_script.h"
#include "tools/levelc/runtime/builtin_levels.h"
#include "platform/render/png_file.h"
#include "platform/engine/world.h"
#include "play/level_view.h"
#include "play/player_controller.h"
#include "tools/replay/level_run.h"

namespace umb {
namespace {

std::string LevelsDir() {
  if (const char* root = std::getenv("UMB_SOURCE_DIR")) return std::string(root) + "/assets/levels";
  return UMB_LEVELS_DIR;
}

std::vector<int> CompiledNumbers() {
  std::vector<int> out;
  for (const auto& l : CompiledLevels())
    if (l.json) out.push_back(l.number);
  return out;
}

// A source on disk that the build did not compile would go unreplayed; a stale build must fail loudly.
TEST(Campaign, EverySourceOnDiskIsCompiledIn) {
  std::set<int> compiled;
  for (int n : CompiledNumbers()) compiled.insert(n);
  const std::regex name(R"(Level(\d{3})\.lvl)");
  int sources = 0;
  for (const auto& entry : std::filesystem::directory_iterator(LevelsDir())) {
    std::smatch m;
    std::string file = entry.path().filename().string();
    if (!std::regex_match(file, m, name)) continue;
    ++sources;
    EXPECT_TRUE(compiled.count(std::stoi(m[1].str()))) << file << " is not compiled into the game (re-run cmake)";
  }
  EXPECT_GT(sources, 0);
  EXPECT_EQ(static_cast<int>(compiled.size()), sources);
}

struct Trace {
  std::int64_t frame = 0;
  std::uint64_t hash = 0;
};

// The recorded frame-by-frame traces (umb_replay --hashes all): a change that moves the play by one bit in one
// frame fails here, even when the recording still wins.
const std::map<int, Trace>& RecordedTraces() {
  static const std::map<int, Trace> traces = [] {
    std::map<int, Trace> out;
    std::ifstream in(std::string(UMB_TRACES_FILE));
    for (std::string line; std::getline(in, line);) {
      if (line.empty() || line[0] == '#') continue;
      std::istringstream row(line);
      int level = 0;
      Trace t;
      std::string hex;
      if (row >> level >> t.frame >> hex) out[level] = {t.frame, std::stoull(hex, nullptr, 16)};
    }
    return out;
  }();
  return traces;
}

class CampaignReplay : public ::testing::TestWithParam<int> {};

TEST_P(CampaignReplay, RecordedInputReachesTheGoalWithoutDying) {
  const int n = GetParam();
  const std::string path = LevelRun::InputPath(LevelsDir(), n);
  ASSERT_TRUE(std::filesystem::exists(path)) << "no recorded input " << path;
  InputScript script = InputScript::Load(path);
  RunResult r = LevelRun::Play(n, script);
  EXPECT_EQ(r.outcome, RunResult::Outcome::Win)
      << "level " << n << ": " << OutcomeName(r.outcome) << " at frame " << r.frame;
  EXPECT_EQ(r.deaths, 0);
  auto it = RecordedTraces().find(n);
  ASSERT_NE(it, RecordedTraces().end()) << "no recorded trace for level " << n << " in " << UMB_TRACES_FILE;
  EXPECT_EQ(r.frame, it->second.frame) << "level " << n << " now wins in another frame";
  EXPECT_EQ(r.trace, it->second.hash) << "level " << n << " plays differently frame by frame; if that is meant, "
                                      << "re-record with: umb_replay --hashes all > tests/campaign/replay_traces.txt";
}

INSTANTIATE_TEST_SUITE_P(Levels, CampaignReplay, ::testing::ValuesIn(CompiledNumbers()),
                         [](const ::testing::TestParamInfo<int>& i) {
                           char name[16];
                           std::snprintf(name, sizeof name, "Level%03d", i.param);
                           return std::string(name);
                         });

}  // namespace
}  // namespace umb

namespace umb {
namespace {

// The runner tells a run that never reaches the goal from a win, and a level that does not exist from both.
TEST(LevelRunner, ReportsTimeOutAndMissingLevels) {
  LevelRun::Options opt;
  opt.maxFrames = 200;
  RunResult idle = LevelRun::Play(1, InputScript(), opt);
  EXPECT_EQ(idle.outcome, RunResult::Outcome::Timeout);
  EXPECT_EQ(idle.frame, 200);
  EXPECT_EQ(LevelRun::Play(101, InputScript()).outcome, RunResult::Outcome::Missing);
}

// A damaged compiled level builds nothing instead of half a level.
TEST(LevelRunner, DamagedCompiledTextBuildsNothing) {
  LevelRun::Install();
  EXPECT_EQ(BuildCompiledLevel("{not json", nullptr), nullptr);
  EXPECT_EQ(BuildCompiledLevel(R"({"number":1,"setting":{},"map":{"bg":"x"}})", nullptr), nullptr);
}

}  // namespace
}  // namespace umb

namespace umb {
namespace {

// What ran before in the process (here another level, as when the player goes on to the next one) must not
// change a level's run by a single bit: the physics world starts fresh once it has emptied.
TEST(LevelRunner, ALevelPlaysTheSameAfterAnotherLevel) {
  auto play = [](int n) { return LevelRun::Play(n, InputScript::Load(LevelRun::InputPath(LevelsDir(), n))); };
  play(12);
  RunResult after = play(13);
  ASSERT_TRUE(RecordedTraces().count(13));
  EXPECT_EQ(after.outcome, RunResult::Outcome::Win);
  EXPECT_EQ(after.trace, RecordedTraces().at(13).hash);
}

}  // namespace
}  // namespace umb

namespace umb {
namespace {

// Every built-in level opens with its own pan, short enough not to make the player wait: left alone, the
// character is released within about three seconds (the half-second delay included).
TEST(LevelRunner, EveryStartPanEndsWithinThreeSeconds) {
  for (int n : CompiledNumbers()) {
    std::int64_t released = 0;
    LevelRun::Options opt;
    opt.maxFrames = 240;
    opt.onFrame = [&](std::int64_t frame, PlayerController* p) {
      if (p && p->enabled()) released = frame;
      return released == 0;
    };
    LevelRun::Play(n, InputScript(), opt);
    EXPECT_GT(released, 0) << "level " << n << ": the pan did not end in 4 s";
    EXPECT_LE(released, 3 * 60 + 5) << "level " << n;
  }
}

}  // namespace
}  // namespace umb

namespace umb {
namespace {

// Deadly things glow through the darkness: level 7's spike strip lies far from the level's light, and still has to
// show bright red, not dark red on black.
TEST(LevelRunner, HazardsFarFromTheLightAreBrightRed) {
  LevelRun::Install(true);
  const std::string shot = ::testing::TempDir() + "umb_hazards_level7.png";
  ASSERT_TRUE(LevelRun::RequestScreenshot(125, shot));
  LevelRun::Play(7, InputScript::Load(LevelRun::InputPath(LevelsDir(), 7)));
  PngImage image;
  std::string error;
  ASSERT_TRUE(PngFile::Read(shot, image, &error)) << error;
  int bright = 0;
  for (std::size_t i = 0; i + 3 < image.rgba.size(); i += 4) {
    int r = image.rgba[i], g = image.rgba[i + 1], b = image.rgba[i + 2];
    bright += r > 200 && r > g + 100 && r > b + 60;
  }
  // Four spikes in view, each about 60 x 60 pixels.
  EXPECT_GT(bright, 4 * 800) << "bright red pixels in " << shot;
  std::remove(shot.c_str());
}

}  // namespace
}  // namespace umb

namespace umb {
namespace {

// The six areas are told apart at a glance: every level wears the look of the area it belongs to.
TEST(LevelRunner, EveryLevelWearsItsAreasLook) {
  for (int n : CompiledNumbers()) {
    const int expected = n <= 80 ? (n - 1) / 20 : n <= 90 ? 4 : 5;
    int area = -1;
    LevelRun::Options opt;
    opt.maxFrames = 2;
    opt.onFrame = [&](std::int64_t, PlayerController*) {
      if (auto* view = FindObjectOfType<TilemapView>()) area = view->area;
      return true;
    };
    LevelRun::Play(n, InputScript(), opt);
    EXPECT_EQ(area, expected) << "level " << n;
  }
}

}  // namespace
}  // namespace umb
