// The solver finds, on its own, an input that wins a level needing a release, and reports it truthfully.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "tools/levelc/level_source.h"
#include "tools/replay/level_run.h"
#include "tools/solver/solver.h"

namespace umb {
namespace {

std::string Source(int number) {
  std::string dir = std::getenv("UMB_SOURCE_DIR") ? std::string(std::getenv("UMB_SOURCE_DIR")) + "/assets/levels"
                                                  : std::string(UMB_LEVELS_DIR);
  std::ifstream in(LevelRun::SourcePath(dir, number));
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// Level 3 is lost by holding all the way (you fly past the island): the search has to find the release.
TEST(LevelSolver, FindsAReleaseAndItsRecordingWins) {
  LevelRun::Options hold;
  RunResult held = LevelRun::Play(3, LevelSolver::ScriptOf({LevelSolver::kSkipUp + 1}), hold);
  ASSERT_NE(held.outcome, RunResult::Outcome::Win) << "level 3 no longer needs a release; pick another level";

  LevelSolver solver(3, LevelSource::Parse(Source(3)), LevelSolver::Options{});
  LevelSolver::Result r = solver.Solve();
  ASSERT_TRUE(r.won);
  EXPECT_GE(r.toggles.size(), 2u);
  EXPECT_GT(r.window, 0);
  RunResult replay = LevelRun::Play(3, InputScript::Parse(r.script.ToText()));
  EXPECT_EQ(replay.outcome, RunResult::Outcome::Win);
  EXPECT_EQ(replay.deaths, 0);
  EXPECT_EQ(replay.frame, r.frame);
}

}  // namespace
}  // namespace umb
