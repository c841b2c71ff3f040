#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;

class AppRunTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() / ("umb_app_run_" + std::to_string(::getpid()) + "_" +
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    fs::create_directories(dir / "profile");
  }
  void TearDown() override { fs::remove_all(dir); }
  /// Exit code of the game binary run headless with `args`; its output goes to a file in the test folder.
  int Run(const std::string& args) {
    std::string cmd = std::string(UMB_GAME_BINARY) + " --headless --data-dir " + (dir / "profile").string() + " " +
                      args + " > " + (dir / "out.txt").string() + " 2>&1";
    int status = std::system(cmd.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  std::string Output() {
    std::ifstream in(dir / "out.txt");
    return {std::istreambuf_iterator<char>(in), {}};
  }
  fs::path dir;
};

TEST_F(AppRunTest, ScreenshotsAreWrittenAndAMissingOneFailsTheRun) {
  fs::path shot = dir / "menu.png";
  EXPECT_EQ(Run("--frames 30 --screenshot 10:" + shot.string()), 0) << Output();
  ASSERT_TRUE(fs::exists(shot));
  std::ifstream png(shot, std::ios::binary);
  char magic[4] = {};
  png.read(magic, 4);
  EXPECT_EQ(std::string(magic + 1, 3), "PNG");

  fs::path late = dir / "late.png";
  EXPECT_EQ(Run("--frames 30 --screenshot 90:" + late.string()), 3);
  EXPECT_FALSE(fs::exists(late));
  EXPECT_NE(Output().find("before frame 90"), std::string::npos) << Output();
}

TEST_F(AppRunTest, BadStartInputIsRefusedWithAReason) {
  EXPECT_EQ(Run("--frames 5 --input " + (dir / "missing.input").string()), 1);
  EXPECT_NE(Output().find("input script"), std::string::npos) << Output();
  EXPECT_EQ(Run("--frames 5 --scene NoSuchScene"), 2);
  EXPECT_NE(Output().find("NoSuchScene"), std::string::npos) << Output();
}

// A configured server that does not answer leaves the game playable offline.
TEST_F(AppRunTest, AnUnreachableServerFromTheProfileSettingStillPlays) {
  std::ofstream(dir / "profile" / "server.url") << "http://127.0.0.1:9\n";
  EXPECT_EQ(Run("--frames 120"), 0) << Output();
  EXPECT_NE(Output().find("Online services: http://127.0.0.1:9"), std::string::npos) << Output();
}

}  // namespace

namespace {

// A scene takes clicks from its first frames, while it is still fading in: a click a moment after the level select
// appears opens the level (the log says so when the level scene starts).
TEST_F(AppRunTest, AClickInTheFirstFramesOfASceneIsTaken) {
  std::ofstream(dir / "clicks.input") << "20 click 640 382\n"  // PLAY on the main menu
                                         "scene Level_zSelect\n"
                                         "2 click 340 205\n";  // level 1, in the level select's second frame
  ASSERT_EQ(Run("--frames 300 --input " + (dir / "clicks.input").string()), 0) << Output();
  std::ifstream log(dir / "profile" / "umbrafen.log");
  std::string text{std::istreambuf_iterator<char>(log), {}};
  EXPECT_NE(text.find("Tracking: play"), std::string::npos) << "level 1 did not start";
}

}  // namespace

namespace {

// What a run prints stays readable: the traces of every event and stored key go to the log file at the debug
// level, not to standard error.
TEST_F(AppRunTest, TracesGoToTheLogFileNotToStandardError) {
  std::ofstream(dir / "play.input") << "20 click 640 382\nscene Level_zSelect\n10 click 340 205\n"
                                       "scene Level_Scene\n30 down\n31 up\n32 down\n";
  ASSERT_EQ(Run("--frames 400 --input " + (dir / "play.input").string()), 0) << Output();
  std::string out = Output();
  EXPECT_EQ(out.find("Tracking:"), std::string::npos) << out;
  EXPECT_EQ(out.find("Turn Back Vel"), std::string::npos) << out;
  std::ifstream log(dir / "profile" / "umbrafen.log");
  std::string text{std::istreambuf_iterator<char>(log), {}};
  EXPECT_NE(text.find("debug: Tracking: "), std::string::npos);
  EXPECT_NE(text.find("Level 1 won at frame"), std::string::npos) << "the run played level 1 to its portal";
}

}  // namespace
