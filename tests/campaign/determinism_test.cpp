// The simulation gives the same run bit for bit in another process (the server's check runs in one) and its
// final state does not drift silently.
#include <gtest/gtest.h>

#include <cstdio>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "platform/input/input_script.h"
#include "platform/render/screen.h"
#include "tools/levelc/runtime/builtin_levels.h"
#include "tools/replay/level_run.h"

namespace umb {
namespace {

std::string LevelsDir() {
  if (const char* root = std::getenv("UMB_SOURCE_DIR")) return std::string(root) + "/assets/levels";
  return UMB_LEVELS_DIR;
}

struct Ending {
  std::int64_t frame = 0;
  std::uint64_t trace = 0, state = 0;
};

std::map<int, Ending> EndingsFromAnotherProcess() {
  std::map<int, Ending> out;
  std::string command = std::string("'") + UMB_REPLAY_BINARY + "' --states all 2>/dev/null";
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return out;
  char line[256];
  while (std::fgets(line, sizeof line, pipe)) {
    if (line[0] == '#') continue;
    std::istringstream row(line);
    int level = 0;
    Ending e;
    std::string trace, state;
    if (row >> level >> e.frame >> trace >> state) {
      e.trace = std::stoull(trace, nullptr, 16);
      e.state = std::stoull(state, nullptr, 16);
      out[level] = e;
    }
  }
  pclose(pipe);
  return out;
}

TEST(Determinism, EveryRecordingEndsInTheSameStateInAnotherProcess) {
  std::map<int, Ending> other = EndingsFromAnotherProcess();
  int compared = 0;
  for (const auto& level : CompiledLevels()) {
    if (!level.json) continue;
    InputScript script = InputScript::Load(LevelRun::InputPath(LevelsDir(), level.number));
    RunResult here = LevelRun::Play(level.number, script);
    auto it = other.find(level.number);
    ASSERT_NE(it, other.end()) << "level " << level.number << " missing from " << UMB_REPLAY_BINARY << " --states";
    EXPECT_EQ(here.frame, it->second.frame) << "level " << level.number;
    EXPECT_EQ(here.trace, it->second.trace) << "level " << level.number << " moves differently in another process";
    EXPECT_EQ(here.finalState, it->second.state) << "level " << level.number << " ends in another state";
    ++compared;
  }
  EXPECT_EQ(compared, static_cast<int>(other.size()));
  EXPECT_GT(compared, 0);
}

// The same recording gives the same run on a screen of another shape: nothing the character meets follows the
// view, only the camera does (the opening pan's time, which these recordings skip with a tap, is checked on a
// shared level by the play tests).
TEST(Determinism, EveryRecordingPlaysTheSameOnANarrowerScreen) {
  std::map<int, RunResult> wide;
  for (const auto& level : CompiledLevels())
    if (level.json) wide[level.number] = LevelRun::Play(level.number, InputScript::Load(LevelRun::InputPath(LevelsDir(), level.number)));
  Screen::SetSize(1024, 768);
  for (const auto& [number, run] : wide) {
    RunResult narrow = LevelRun::Play(number, InputScript::Load(LevelRun::InputPath(LevelsDir(), number)));
    EXPECT_EQ(narrow.frame, run.frame) << "level " << number;
    EXPECT_EQ(narrow.trace, run.trace) << "level " << number << " moves differently at 4:3";
  }
  Screen::SetSize(1280, 720);
}

// The whole world at the goal of level 1, every transform and body: a change to the simulation anywhere in the
// level (not only on the character's path) shows here. If it is meant, take the new value from
// `umb_replay --states 1` and say so in the commit.
TEST(Determinism, GoldenFinalStateOfLevelOne) {
  RunResult r = LevelRun::Play(1, InputScript::Load(LevelRun::InputPath(LevelsDir(), 1)));
  ASSERT_EQ(r.outcome, RunResult::Outcome::Win);
  char hex[32];
  std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(r.finalState));
  EXPECT_STREQ(hex, "5de5a334595ee301");
}

// The ghost race as the tools draw it: the campaign's run of level 5 as the ghost, a later start as the player;
// the picture (frame 140) shows both (UMB_ARTIFACT_DIR keeps it).
TEST(GhostRace, TheReplayRunnerDrawsARunBesideItsGhost) {
  const char* dir = std::getenv("UMB_ARTIFACT_DIR");
  std::string shot = std::string(dir ? dir : ::testing::TempDir().c_str()) + "/ghost_race_level005.png";
  std::string late = ::testing::TempDir() + "late_start_" + std::to_string(getpid()) + ".input";
  std::ofstream(late) << "30 down\n31 up\n42 down\n";
  std::string command = std::string("'") + UMB_REPLAY_BINARY + "' 5 --input '" + late + "' --ghost-input '" +
                        LevelRun::InputPath(LevelsDir(), 5) + "' --ghost-name RECORD --shot '140:" + shot + "' 2>/dev/null";
  std::remove(shot.c_str());
  FILE* pipe = popen(command.c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  std::string out;
  for (char line[256]; std::fgets(line, sizeof line, pipe);) out += line;
  int status = pclose(pipe);
  std::remove(late.c_str());
  EXPECT_EQ(status, 0) << out;
  EXPECT_NE(out.find("ghost: win at frame 209"), std::string::npos) << out;
  EXPECT_NE(out.find("005    win          220"), std::string::npos) << "the later start wins later: " << out;
  EXPECT_TRUE(std::filesystem::exists(shot)) << shot;
}

}  // namespace
}  // namespace umb
