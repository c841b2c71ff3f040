/*
 * Checks how GameData chooses its data folder and how it resolves names inside it. The search
 * tests lay out small trees in a temp folder and compare the path that Find returns, or read the
 * reason it gives when it finds nothing. The folder chosen through GameData::Use is shared by the
 * whole process, so the test that sets it also clears it at the end.
 */
#include "platform/files/game_data.h"

#include <gtest/gtest.h>

#include <fstream>

#include "platform_files/temp_dir.h"

namespace umb {
namespace {

namespace fs = std::filesystem;

// The two places the game looks: an installed prefix (bin/ beside share/umbrafen) and the build tree (src/app beside
// the build's share/umbrafen).
const std::vector<std::string> kCandidates = {"../share/umbrafen", "../../share/umbrafen"};

// Parent folders come first, because an ofstream creates a file but no directories. The stream is
// a temporary, so the file is closed before the next statement.
void Touch(const fs::path& file) {
  fs::create_directories(file.parent_path());
  std::ofstream(file) << "x";
}

TEST(GameDataTest, FindsTheDataFolderFromTheProgramsFolder) {
  struct Case {
    const char* what;
    std::vector<std::string> files;  // relative to the temp folder
    std::string program;
    std::string overrideDir;
    std::string expected;  // empty: none found
  };
  // From x/p/bin the first candidate gives x/p/share/umbrafen and the second x/share/umbrafen, so
  // where both hold icon.png the order of kCandidates decides.
  const Case cases[] = {
      {"installed prefix", {"p/bin/umbrafen", "p/share/umbrafen/icon.png"}, "p/bin", "", "p/share/umbrafen"},
      {"build tree", {"b/src/app/umbrafen", "b/share/umbrafen/icon.png"}, "b/src/app", "", "b/share/umbrafen"},
      {"installed layout wins over a deeper one",
       {"x/share/umbrafen/icon.png", "x/p/share/umbrafen/icon.png"},
       "x/p/bin",
       "",
       "x/p/share/umbrafen"},
      {"a folder without the marker is passed over",
       {"x/p/share/umbrafen/other.png", "x/share/umbrafen/icon.png"},
       "x/p/bin",
       "",
       "x/share/umbrafen"},
      {"the override wins", {"p/share/umbrafen/icon.png", "o/icon.png"}, "p/bin", "o", "o"},
      {"an override without data falls back",
       {"p/share/umbrafen/icon.png", "o/readme"},
       "p/bin",
       "o",
       "p/share/umbrafen"},
      {"nothing anywhere", {"p/bin/umbrafen"}, "p/bin", "", ""},
      {"unknown program folder", {"p/share/umbrafen/icon.png"}, "", "", ""},
  };
  for (const Case& c : cases) {
    test::TempDir dir;
    for (const auto& f : c.files) Touch(dir.path() / f);
    // An empty string must stay an empty path; joined to the temp folder it would name that folder
    // instead of standing for an unknown one.
    fs::path program = c.program.empty() ? fs::path() : dir.path() / c.program;
    if (!program.empty()) fs::create_directories(program);  // a running program's folder exists
    fs::path override = c.overrideDir.empty() ? fs::path() : dir.path() / c.overrideDir;
    std::string why;
    fs::path found = GameData::Find(program, kCandidates, override, &why);
    if (c.expected.empty()) {
      EXPECT_TRUE(found.empty()) << c.what << ": found " << found;
      EXPECT_FALSE(why.empty()) << c.what;
    } else {
      // The expected path is resolved because Find returns p/share/umbrafen, not
      // p/bin/../share/umbrafen, and the temp folder itself may lie behind a symlink.
      EXPECT_EQ(found, fs::weakly_canonical(dir.path() / c.expected)) << c.what;
    }
  }
}

TEST(GameDataTest, SaysWhyAnOverrideWasNotUsed) {
  test::TempDir dir;
  std::string why;
  // Neither folder exists, so the override and both candidates fail, and the reason has to name
  // both places.
  EXPECT_TRUE(GameData::Find(dir.path() / "bin", kCandidates, dir.path() / "missing", &why).empty());
  EXPECT_NE(why.find("UMB_DATA_DIR="), std::string::npos) << why;
  EXPECT_NE(why.find((dir.path() / "bin").string()), std::string::npos) << why;
}

TEST(GameDataTest, FilesStayInsideTheDataFolder) {
  test::TempDir dir;
  Touch(dir.path() / "data/icon.png");
  Touch(dir.path() / "data/levels/a.lvl");
  Touch(dir.path() / "secret");
  GameData::Use({});
  EXPECT_TRUE(GameData::File("icon.png").empty()) << "no folder chosen yet";
  GameData::Use(dir.path() / "data");
  EXPECT_EQ(GameData::File("icon.png"), dir.path() / "data/icon.png");
  EXPECT_EQ(GameData::File("levels/a.lvl"), dir.path() / "data/levels/a.lvl");
  // Both secret paths lead to a file that exists beside data, so an empty result means refusal,
  // not absence. "levels" exists too, but is a folder.
  for (const char* bad : {"../secret", "levels/../../secret", "/etc/passwd", "", "missing.png", "levels"})
    EXPECT_TRUE(GameData::File(bad).empty()) << bad;
  GameData::Use({});
}

TEST(GameDataTest, TheProgramFolderIsWhereThisTestRunsFrom) {
  fs::path folder = GameData::ProgramFolder();
  ASSERT_FALSE(folder.empty());
  EXPECT_TRUE(fs::is_regular_file(folder / "platform_files_test")) << folder;
}

}  // namespace
}  // namespace umb
