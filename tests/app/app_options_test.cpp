/*
 * Checks how ParseAppOptions reads a command line: one line with many options, lines it must
 * refuse, and the ways to name a level to open. Arguments are passed without a program name. The
 * result is tested before it is read, and a refusal must also fill the error string.
 */
#include <gtest/gtest.h>

#include "app/app_options.h"

namespace umb {
namespace {

TEST(AppOptionsTest, ParsesEveryOption) {
  std::string error;
  auto o = ParseAppOptions({"--headless", "--frames", "600", "--input", "in.txt", "--profile", "second", "--data-dir", "/tmp/d",
                            "--scene", "gallery", "--screenshot", "120:/tmp/a.png", "--screenshot", "5:b.png", "--size",
                            "1024x768", "--server", "http://127.0.0.1:8080", "--realtime"},
                           error);
  ASSERT_TRUE(o) << error;
  EXPECT_TRUE(o->headless);
  EXPECT_TRUE(o->realtime);
  EXPECT_EQ(o->frames, 600);
  EXPECT_EQ(o->inputScript, "in.txt");
  EXPECT_EQ(o->profile, "second");
  EXPECT_EQ(o->dataDir, "/tmp/d");
  EXPECT_EQ(o->scene, "gallery");
  // An assertion that stops the test, since the indexing below would read past the end of a
  // shorter list.
  ASSERT_EQ(o->screenshots.size(), 2u);
  EXPECT_EQ(o->screenshots[0].frame, 120);
  EXPECT_EQ(o->screenshots[1].path, "b.png");
  EXPECT_EQ(o->width, 1024);
  EXPECT_EQ(o->height, 768);
  EXPECT_EQ(o->serverUrl, "http://127.0.0.1:8080");
}

TEST(AppOptionsTest, RefusesBadValuesWithAMessage) {
  // Each entry is a whole command line with one fault, such as a missing value, a malformed or
  // out-of-range one, an unknown flag, or a level id that is empty, holds a slash or has 65
  // characters.
  const std::vector<std::vector<std::string>> bad = {
      {"--frames"}, {"--frames", "-3"}, {"--frames", "ten"}, {"--profile", "../other"}, {"--profile", "a/b"},
      {"--screenshot", "nofile"}, {"--screenshot", "0:x.png"}, {"--size", "big"}, {"--size", "10x10"}, {"--what"},
      {"--open-level"}, {"--open-level", "../../etc/passwd"}, {"--open-level", ""}, {"umbrafen://level/"},
      {"umbrafen://level/a/b"}, {"umbrafen://editor/abc"}, {"--open-level", std::string(65, 'a')}};
  for (const auto& args : bad) {
    // Fresh for each case, so a message left by an earlier one cannot satisfy the check below.
    std::string error;
    EXPECT_FALSE(ParseAppOptions(args, error)) << args[0];
    EXPECT_FALSE(error.empty()) << args[0];
  }
}

TEST(AppOptionsTest, ALevelLinkOrIdNamesTheLevelToOpen) {
  // A link works alone or as the value of --open-level, and only its id is kept.
  const std::pair<std::vector<std::string>, std::string> cases[] = {
      {{"--open-level", "0123456789abcdef0123"}, "0123456789abcdef0123"},
      {{"umbrafen://level/0123456789abcdef0123"}, "0123456789abcdef0123"},
      {{"--headless", "UMBRAFEN://Level/abc123/"}, "abc123"},  // desktops may change case and add a slash
      {{"--open-level", "umbrafen://level/ff00"}, "ff00"},
  };
  for (const auto& [args, id] : cases) {
    std::string error;
    auto o = ParseAppOptions(args, error);
    ASSERT_TRUE(o) << args.back() << ": " << error;
    EXPECT_EQ(o->openLevel, id);
  }
}

}  // namespace
}  // namespace umb
