// The replay tool as a developer runs it: it must never write into a player's profile, it plays a level
// source that is not compiled in, and its trace prints at the stride asked for.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <string>

#include "platform_files/temp_dir.h"

namespace umb {
namespace {

namespace fs = std::filesystem;

class ReplayTool : public ::testing::Test {
 protected:
  void SetUp() override { fs::create_directories(home()); }
  fs::path home() const { return _dir.path() / "home"; }
  // Exit code; stdout and stderr go to `output`. HOME and XDG_DATA_HOME point into the test folder, so a
  // write to "the player's profile" would land there.
  int Run(const std::string& args) {
    std::string cmd = "HOME=" + home().string() + " XDG_DATA_HOME=" + (home() / "data").string() + " " +
                      UMB_REPLAY_BINARY + " " + args + " > " + (_dir.path() / "out.txt").string() + " 2>&1";
    int status = std::system(cmd.c_str());
    std::ifstream in(_dir.path() / "out.txt");
    output.assign(std::istreambuf_iterator<char>(in), {});
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  fs::path Copy(const std::string& name, const std::string& as) {
    fs::path to = _dir.path() / as;
    fs::copy_file(fs::path(std::getenv("UMB_SOURCE_DIR")) / "assets/levels" / name, to);
    return to;
  }
  std::string output;

 private:
  test::TempDir _dir;
};

TEST_F(ReplayTool, PlaysAStrayLevelSourceAndLeavesThePlayersProfileAlone) {
  Copy("Level002.lvl", "tryout.lvl");
  Copy("Level002.input", "tryout.input");
  ASSERT_EQ(Run("--source " + (home().parent_path() / "tryout.lvl").string() + " 7"), 0) << output;
  EXPECT_NE(output.find("007    win"), std::string::npos) << output;
  EXPECT_TRUE(fs::is_empty(home())) << "the run wrote into the player's home";
}

TEST_F(ReplayTool, ABrokenSourceFailsWithItsLine) {
  std::ofstream(home().parent_path() / "Level009.lvl") << "grid:\n";
  EXPECT_EQ(Run("--source " + (home().parent_path() / "Level009.lvl").string()), 1);
  EXPECT_NE(output.find("Level009.lvl:1: error:"), std::string::npos) << output;
}

// The teleport's own moment of "dead" is no death, but a spike after it is: a run that dies there must not
// be reported as winning without a death (it used to respawn uncounted and play on to the time-out).
TEST_F(ReplayTool, ADeathAfterATeleportIsCounted) {
  fs::path level = home().parent_path() / "teleport_then_spike.lvl";
  std::ofstream(level) << "intent: Through the teleport and onto a spike.\n"
                          "limit: 10\n"
                          "grid:\n"
                          "######################\n"
                          "#....................#\n"
                          "#S..T...####...T..^.G#\n"
                          "######################\n"
                          "end\n";
  std::ofstream(home().parent_path() / "teleport_then_spike.input") << "30 down\n31 up\n32 down\n";
  EXPECT_EQ(Run("--source " + level.string()), 1) << output;
  EXPECT_NE(output.find("001    death"), std::string::npos) << output;
}

TEST_F(ReplayTool, TheTracePrintsAtTheStrideAskedFor) {
  ASSERT_EQ(Run("--trace-stride 40 1"), 0) << output;
  const std::regex traceLine(R"((^|\n)\s+(\d+)  pos )");
  int lines = 0;
  for (auto it = std::sregex_iterator(output.begin(), output.end(), traceLine); it != std::sregex_iterator(); ++it) {
    EXPECT_EQ(std::stoi((*it)[2].str()) % 40, 0) << (*it)[0].str();
    ++lines;
  }
  // Level 1 is won at frame 125: frames 40, 80 and 120.
  EXPECT_EQ(lines, 3) << output;
  EXPECT_TRUE(fs::is_empty(home()));
}

}  // namespace
}  // namespace umb
