#ifdef UMB_GAME_BINARY
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "core/game_config.h"
#include "menu_fixture.h"
#include "menus/level_button.h"

namespace umb::test {
namespace {

namespace fs = std::filesystem;

struct Size {
  int w, h;
  std::string Name() const { return std::to_string(w) + "x" + std::to_string(h); }
  /// Screen pixel of a canvas point (the menus keep the 720-unit height; x is from the centre, y from the top).
  std::string At(float x, float yFromTop) const {
    float s = static_cast<float>(h) / 720.0f;
    return std::to_string(static_cast<int>(w / 2.0f + x * s)) + " " + std::to_string(static_cast<int>(yFromTop * s));
  }
};

/// The real game, headless, from the first start of a fresh profile: the menu, play, level 1 won by a scripted
/// finger, level 2 asked for, back to the menu, the statistics; then a second start of the program.
class JourneyTest : public MenuFixture, public ::testing::WithParamInterface<Size> {
 protected:
  void SetUp() override {
    MenuFixture::SetUp();
    profile = _dir.path() / "profile";
    fs::create_directories(profile);
    shots = fs::path(UMB_JOURNEY_SHOTS) / GetParam().Name();
    fs::create_directories(shots);
  }
  int Run(const std::string& script, long frames, const std::string& shotArgs) {
    fs::path input = _dir.path() / "journey.input";
    std::ofstream(input) << script;
    std::string cmd = std::string(UMB_GAME_BINARY) + " --headless --size " + GetParam().Name() + " --data-dir " +
                      profile.string() + " --input " + input.string() + " --frames " + std::to_string(frames) + " " +
                      shotArgs + " > " + (_dir.path() / "out.txt").string() + " 2>&1";
    int status = std::system(cmd.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  std::string Output() const {
    std::ifstream in(_dir.path() / "out.txt");
    return {std::istreambuf_iterator<char>(in), {}};
  }
  std::string Shot(int frame, const std::string& name) const {
    return "--screenshot " + std::to_string(frame) + ":" + (shots / (name + ".png")).string();
  }
  fs::path profile, shots;
};

TEST_P(JourneyTest, FirstStartToLevelTwoAndTheTimeKeptAcrossARestart) {
  const Size& size = GetParam();
  std::string first = "30 click " + size.At(0, 382) +       // PLAY
                      "\n120 click " + size.At(-300, 205) +   // level 1
                      "\n250 down\n251 up\n252 down\n480 up\n"  // skip the pan, run to the portal; level 2 follows
                      "660 back\n"                             // pause level 2
                      "700 click " + size.At(192, 484) +       // HOME on the pause panel
                      "\n800 click " + size.At(-132, 490) + "\n"; // STATS
  std::string shotArgs = Shot(20, "1-menu") + " " + Shot(110, "2-level-select") + " " + Shot(420, "3-level-1") +
                         " " + Shot(680, "4-level-2-paused") + " " + Shot(780, "5-menu-again") + " " +
                         Shot(920, "6-stats");
  ASSERT_EQ(Run(first, 940, shotArgs), 0) << Output();
  EXPECT_NE(Output().find("Level 1 won at frame"), std::string::npos) << "level 1 was not won";

  ASSERT_TRUE(UserDefault::OpenIn(profile));
  float time = UserDefault::getTimeByLevel(1);
  EXPECT_GT(time, 0);
  EXPECT_EQ(UserDefault::getCurrentLevel(), 1);
  EXPECT_TRUE(UserDefault::isLevelUnlocked(1));
  EXPECT_GE(UserDefault::getTotalAttemptCountByLevel(1), 1) << "level 2 started";
  UserDefault::Close();

  // The statistics of that profile, read as the screen shows them.
  ASSERT_TRUE(UserDefault::OpenIn(profile));
  Open(GameConfig::SCENE_STATS);
  EXPECT_EQ(Find("Value0")->GetComponent<Text>()->text, "1");
  EXPECT_NE(Find("Value2")->GetComponent<Text>()->text, "00:00:00");
  UserDefault::Close();

  // A second start of the program: the level select shows level 1's time on its button.
  std::string second = "30 click " + size.At(0, 382) + "\n";
  ASSERT_EQ(Run(second, 160, Shot(150, "7-restart-level-select")), 0) << Output();
  ASSERT_TRUE(UserDefault::OpenIn(profile));
  Open(GameConfig::SCENE_LEVEL_SELECT);
  LevelButton* one = nullptr;
  for (LevelButton* b : FindObjectsOfType<LevelButton>(true))
    if (b->levelNumber == 0) one = b;
  ASSERT_NE(one, nullptr);
  EXPECT_EQ(one->timeLbl->text, LevelButton::FormatBestTime(time));
  EXPECT_NE(one->timeLbl->text, "--:--");
  EXPECT_TRUE(one->doneMark->activeSelf());

  // Shots of the menus (the level's own look is not checked here): each drew far more than a black screen.
  for (const char* name : {"1-menu", "2-level-select", "4-level-2-paused", "5-menu-again", "6-stats",
                           "7-restart-level-select"})
    EXPECT_GT(fs::file_size(shots / (std::string(name) + ".png")), 5000u) << name;
}

// The screens off the journey's road, each drawn on its own start.
TEST_P(JourneyTest, TheOtherScreensDraw) {
  for (std::string_view scene : {GameConfig::SCENE_INFO, GameConfig::SCENE_GAME_END, kSceneAreaSelect}) {
    std::string name(scene);
    ASSERT_EQ(Run("", 60, "--scene " + name + " " + Shot(50, name)), 0) << Output();
    EXPECT_GT(fs::file_size(shots / (name + ".png")), 5000u) << name;
  }
}

INSTANTIATE_TEST_SUITE_P(Screens, JourneyTest, ::testing::Values(Size{1280, 720}, Size{960, 720}),
                         [](const auto& info) { return info.param.w == 1280 ? "Wide" : "FourThree"; });

}  // namespace
}  // namespace umb::test
#endif
