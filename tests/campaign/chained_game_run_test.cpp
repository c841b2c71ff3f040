// The hundred recordings played one after another by the real game binary, from the main menu: each level must
// win at the very frame the replay tool reports for it alone, whatever ran before it in the process.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <string>

#include "core/game_config.h"
#include "persistence/profile_session.h"
#include "persistence/user_default.h"
#include "platform/input/input_script.h"
#include "tools/levelc/runtime/builtin_levels.h"
#include "tools/replay/level_run.h"

namespace umb {
namespace {

namespace fs = std::filesystem;

std::string LevelsDir() {
  if (const char* root = std::getenv("UMB_SOURCE_DIR")) return std::string(root) + "/assets/levels";
  return UMB_LEVELS_DIR;
}

std::string ReadAll(const fs::path& file) {
  std::ifstream in(file);
  return {std::istreambuf_iterator<char>(in), {}};
}

TEST(ChainedGameRun, EveryLevelWinsAtTheToolsFrameWhenPlayedFromTheMainMenu) {
  std::vector<int> levels;
  for (const auto& l : CompiledLevels())
    if (l.json) levels.push_back(l.number);
  ASSERT_FALSE(levels.empty());
  // The chain walks from level 1 to the last one in order, each win loading the next.
  for (std::size_t i = 0; i < levels.size(); ++i) ASSERT_EQ(levels[i], static_cast<int>(i) + 1);

  std::map<int, std::int64_t> expected;
  for (int n : levels) {
    RunResult r = LevelRun::Play(n, InputScript::Load(LevelRun::InputPath(LevelsDir(), n)));
    ASSERT_EQ(r.outcome, RunResult::Outcome::Win) << "level " << n << " does not win in the tool";
    expected[n] = r.frame;
  }

  fs::path dir = fs::temp_directory_path() / ("umb_chained_run_" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir / "profile");
  // The review prompt would stop the clock between two levels; this run is about play, not the prompt.
  ASSERT_TRUE(ProfileSession::Start("chain", dir / "profile"));
  UserDefault::setReviewDone(true);
  ProfileSession::End();

  // Main menu: Play; level select: level 1 (after the first second, when the menus take clicks). Then each
  // level's own recording, counted from its scene's first frame.
  InputScript script = InputScript::Parse("70 click 640 382\n160 click 340 205\n");
  std::int64_t frames = 400;
  for (int n : levels) {
    script.BeginScene(std::string(GameConfig::SCENE_LEVEL));
    script.Append(InputScript::Load(LevelRun::InputPath(LevelsDir(), n)));
    frames += expected[n] + 600;  // the goal animation and the fades between two levels
  }
  std::ofstream(dir / "chain.input") << script.ToText();

  std::string cmd = std::string(UMB_GAME_BINARY) + " --headless --data-dir " + (dir / "profile").string() +
                    " --frames " + std::to_string(frames) + " --input " + (dir / "chain.input").string() + " > " +
                    (dir / "out.txt").string() + " 2>&1";
  int status = std::system(cmd.c_str());
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << ReadAll(dir / "out.txt");

  std::map<int, std::int64_t> won;
  std::istringstream log(ReadAll(dir / "profile" / std::string(ProfileSession::kLogFileName)));
  const std::regex line(R"(Level (\d+) won at frame (\d+))");
  for (std::string text; std::getline(log, text);) {
    std::smatch m;
    if (std::regex_search(text, m, line)) won.emplace(std::stoi(m[1].str()), std::stoll(m[2].str()));
  }
  for (int n : levels) {
    auto it = won.find(n);
    if (it == won.end()) {
      ADD_FAILURE() << "the chain stopped before winning level " << n;
      break;
    }
    EXPECT_EQ(it->second, expected[n]) << "level " << n;
  }
  if (!HasFailure()) fs::remove_all(dir);
}

}  // namespace
}  // namespace umb
