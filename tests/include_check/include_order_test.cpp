/*
 * Breaks small source trees on purpose in a temporary folder and checks what the include order
 * checker reports about them. The fixture writes files, reads an order of layers from a markdown
 * text and returns the violations found; its tests start from a tree that passes, so that a
 * reported violation comes from the files a test adds. Two plain tests work without the fixture:
 * one covers how the layers block is parsed, the other runs the check over the real tree named by
 * UMB_SOURCE_DIR.
 */
#include "tools/include_check/include_order.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "platform_files/temp_dir.h"

namespace umb {
namespace {

namespace fs = std::filesystem;

// Joins the violations as file:line: message, one to a line, so that a failed count shows what was
// found.
std::string Describe(const std::vector<IncludeOrder::Violation>& violations) {
  std::string text;
  for (const auto& v : violations) text += v.file + ":" + std::to_string(v.line) + ": " + v.message + "\n";
  return text;
}

// A small tree of three layers to break on purpose.
class IncludeOrderFixture : public ::testing::Test {
 protected:
  void Write(const std::string& rel, const std::string& text) {
    fs::path p = _dir.path() / rel;
    fs::create_directories(p.parent_path());
    std::ofstream(p) << text;
  }
  // If the order does not parse, the expectation records the error and the result is an empty
  // list, so the test goes on without touching an empty order.
  std::vector<IncludeOrder::Violation> Check() {
    std::string error;
    // Layers run from highest to lowest, and a folder may include its own layer or a lower one.
    // src/mid and src/side share a layer, which the circle test relies on.
    auto order = IncludeOrder::FromMarkdown(
        "# Order\n\n```layers\ntop   src/top\nmid   src/mid src/side\nlow   src/low\n```\n", error);
    EXPECT_TRUE(order) << error;
    return order ? order->Check(_dir.path()) : std::vector<IncludeOrder::Violation>{};
  }
  void WriteSoundTree() {
    // The system header and the quoted path with no file behind it must both pass without a
    // violation.
    Write("src/low/base.h", "#pragma once\n#include <vector>\n#include \"generated/not_here.h\"\n");
    Write("src/mid/a.h", "#pragma once\n#include \"low/base.h\"\n#include \"side/b.h\"\n");
    Write("src/side/b.h", "#pragma once\n#include \"low/base.h\"\n");
    // "helper.h" has no folder in its path: it names the file beside t.cpp, not one counted from
    // src.
    Write("src/top/t.cpp", "#include \"helper.h\"\n#include \"mid/a.h\"\n");
    Write("src/top/helper.h", "#pragma once\n");
    // Tests may include anything and are not judged.
    Write("tests/low/t.cpp", "#include \"top/t.cpp\"\n");
  }
  test::TempDir _dir;
};

TEST_F(IncludeOrderFixture, ASoundTreePassesAndALoopingLinkIsNotFollowed) {
  WriteSoundTree();
  // The link leads from src/low back to src. Followed, it would never end and would show files of
  // src/top under a path in src/low.
  fs::create_directory_symlink(_dir.path() / "src", _dir.path() / "src/low/loop");
  EXPECT_TRUE(Check().empty()) << Describe(Check());
}

TEST_F(IncludeOrderFixture, AnIncludeOfAHigherLayerFailsAtItsLine) {
  WriteSoundTree();
  Write("src/low/wrong.cpp", "#include \"low/base.h\"\n  #  include \"top/helper.h\"  // upwards\n");
  auto violations = Check();
  ASSERT_EQ(violations.size(), 1u) << Describe(violations);
  EXPECT_EQ(violations[0].file, "src/low/wrong.cpp");
  EXPECT_EQ(violations[0].line, 2);
  EXPECT_NE(violations[0].message.find("low (src/low) may not use top (src/top)"), std::string::npos)
      << violations[0].message;
}

TEST_F(IncludeOrderFixture, FoldersOfOneLayerMayNotIncludeEachOtherInACircle) {
  WriteSoundTree();
  // a.h in src/mid already includes side/b.h. Either direction is fine alone within one layer;
  // this file adds the way back and closes the circle, and it is the one named in the report.
  Write("src/side/c.cpp", "#include \"mid/a.h\"\n");
  auto violations = Check();
  ASSERT_EQ(violations.size(), 1u) << Describe(violations);
  EXPECT_NE(violations[0].message.find("circle of folders: src/mid -> src/side -> src/mid"), std::string::npos)
      << violations[0].message;
  EXPECT_EQ(violations[0].file + ":" + std::to_string(violations[0].line), "src/side/c.cpp:1");
}

TEST_F(IncludeOrderFixture, AFolderWithoutAPlaceFailsOnce) {
  WriteSoundTree();
  // Two files in src/stray give one violation for the folder, and the include in two.h adds no
  // second one. server lies outside src and needs a place too.
  Write("src/stray/one.h", "#pragma once\n");
  Write("src/stray/two.h", "#pragma once\n#include \"top/helper.h\"\n");
  Write("server/x.cpp", "\n");
  auto violations = Check();
  ASSERT_EQ(violations.size(), 2u) << Describe(violations);
  EXPECT_EQ(violations[0].message, "folder server has no place in the order of layers");
  EXPECT_EQ(violations[1].message, "folder src/stray has no place in the order of layers");
}

TEST(IncludeOrderTest, ReadsTheLongestPrefixAndRejectsABrokenBlock) {
  std::string error;
  // src/a/deep/y matches both src/a and src/a/deep, and the longer one decides, giving layer 1.
  // The slash at the end of the listed folder makes no difference. src/bb begins with the letters
  // of src/b but is another folder, hence -1.
  auto order = IncludeOrder::FromMarkdown("```layers\nhigh src/a\nlow  src/a/deep/ src/b\n```\n", error);
  ASSERT_TRUE(order) << error;
  EXPECT_EQ(order->LayerOf("src/a/x"), 0);
  EXPECT_EQ(order->LayerOf("src/a/deep/y"), 1);
  EXPECT_EQ(order->LayerOf("src/b"), 1);
  EXPECT_EQ(order->LayerOf("src/bb"), -1);

  struct Case {
    const char* text;
    const char* error;
  };
  for (const Case& c : {Case{"no block here\n", "no ```layers block"},
                        Case{"```layers\n```\n", "no ```layers block"},
                        Case{"```layers\nlonely\n```\n", "line 2: layer lonely lists no folder"},
                        Case{"```layers\na src/x\nb src/x/\n```\n", "line 3: folder src/x is listed twice"}}) {
    EXPECT_FALSE(IncludeOrder::FromMarkdown(c.text, error)) << c.text;
    EXPECT_NE(error.find(c.error), std::string::npos) << c.text << " -> " << error;
  }
}

TEST(IncludeOrderTest, TheSourceTreeFollowsTheOrder) {
  const fs::path root = std::getenv("UMB_SOURCE_DIR");
  std::string error;
  auto order = IncludeOrder::FromFile(root / "docs/architecture.md", error);
  ASSERT_TRUE(order) << error;
  // Subsystems still to come have their place before their first file lands.
  EXPECT_GE(order->LayerOf("src/editor"), 0);
  // LayerOf gives -1 for a folder without a place, so zero or more means that it is listed.
  EXPECT_GE(order->LayerOf("src/online"), 0);
  auto violations = order->Check(root);
  EXPECT_TRUE(violations.empty()) << Describe(violations);
}

}  // namespace
}  // namespace umb
