/*
 * Checks that DataFolder keeps file access inside its own folder, replaces files whole or not at
 * all, and finds the profile path from the environment. The tests work on real files in a
 * temporary directory, often with a file placed just outside the folder to show whether a call
 * reached it. One test forks a child process to make a write fail, and the last changes
 * environment variables and sets the saved values again at the end.
 */
#include "platform/files/data_folder.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>

#include "platform_files/temp_dir.h"

namespace umb {
namespace {

namespace fs = std::filesystem;

TEST(DataFolderTest, NamesThatCouldLeaveTheFolderAreRejected) {
  // The explicit length keeps the zero byte and the "b" after it; built from the bare literal, the
  // string would end at "a" and be a good name.
  const std::string kNul("a\0b", 3);
  // One character over the limit; the list of good names holds one of exactly the limit.
  const std::string kLong(DataFolder::kMaxNameLength + 1, 'a');
  for (std::string bad : {std::string(""), std::string("."), std::string(".."), std::string("../x"),
                          std::string("a/../../etc"), std::string("/etc/passwd"), std::string("a/b"),
                          std::string("..\\x"), std::string("a\\b"), kNul, std::string(".hidden"),
                          std::string("x..y"), std::string("line\nbreak"), kLong}) {
    EXPECT_FALSE(DataFolder::IsSafeName(bad)) << "accepted: " << bad;
  }
  const std::vector<std::string> goods = {"level_1.json", "0123456789abcdef0123456789abcdef", "a.b",
                                         "name with space", std::string(DataFolder::kMaxNameLength, 'a')};
  for (const auto& good : goods) {
    EXPECT_TRUE(DataFolder::IsSafeName(good)) << "rejected: " << good;
  }
}

TEST(DataFolderTest, UnsafeNamesReachNoFile) {
  test::TempDir dir;
  // The folder sits beside "outside", so "../outside" would hit that file if the name were simply
  // joined to the path.
  DataFolder folder(dir.path() / "profile");
  std::ofstream(dir.path() / "outside") << "secret";
  std::string error;
  EXPECT_FALSE(folder.WriteAtomic("../outside", "overwritten", &error));
  EXPECT_FALSE(error.empty());
  EXPECT_FALSE(folder.Read("../outside"));
  EXPECT_FALSE(folder.Remove("../outside"));
  EXPECT_TRUE(folder.PathOf("../outside").empty());
  std::ifstream in(dir.path() / "outside");
  std::string content((std::istreambuf_iterator<char>(in)), {});
  EXPECT_EQ(content, "secret");
}

TEST(DataFolderTest, WriteReadListRemove) {
  test::TempDir dir;
  DataFolder folder(dir.path() / "a" / "b");  // created with parents
  ASSERT_TRUE(folder.IsUsable());
  ASSERT_TRUE(folder.WriteAtomic("one", "first"));
  ASSERT_TRUE(folder.WriteAtomic("one", std::string("re\0placed", 9)));
  ASSERT_TRUE(folder.WriteAtomic("two", ""));
  EXPECT_EQ(folder.Read("one"), std::string("re\0placed", 9));
  // An empty file reads as an empty string, while a missing one gives no value at all, so callers
  // can tell the two apart.
  EXPECT_EQ(folder.Read("two"), "");
  EXPECT_FALSE(folder.Read("three"));
  std::ofstream(dir.path() / "a" / "b" / ".tmp-leftover") << "half";  // a write cut short by a crash
  // List leaves out the leftover temporary and returns the names sorted. A name with a leading dot
  // is refused by IsSafeName too, so such a file cannot be asked for by name either.
  EXPECT_EQ(folder.List(), (std::vector<std::string>{"one", "two"}));
  EXPECT_TRUE(folder.Remove("one"));
  EXPECT_FALSE(folder.Exists("one"));
  EXPECT_TRUE(folder.Exists("two"));
}

TEST(DataFolderTest, WriteThatDoesNotFitLeavesTheOldFileAndNoTemporary) {
  test::TempDir dir;
  DataFolder folder(dir.path() / "p");
  ASSERT_TRUE(folder.WriteAtomic("level", "old content"));
  // The size limit applies to a whole process, so it is set in a child and the test runner can
  // still write its own files.
  pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    // Going over the limit raises SIGXFSZ, which ends the process by default. With the signal
    // ignored, the write call returns an error instead, and that is the path under test.
    signal(SIGXFSZ, SIG_IGN);
    rlimit limit{};
    getrlimit(RLIMIT_FSIZE, &limit);
    limit.rlim_cur = 1024;  // a disk that is full after 1 KiB
    setrlimit(RLIMIT_FSIZE, &limit);
    std::string error;
    bool ok = folder.WriteAtomic("level", std::string(64 * 1024, 'n'), &error);
    // Leaves without running the exit handlers or flushing the buffers copied from the parent. The
    // code is 0 only if the write failed and also gave an error text.
    _exit(!ok && !error.empty() ? 0 : 3);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  ASSERT_TRUE(WIFEXITED(status));
  ASSERT_EQ(WEXITSTATUS(status), 0);
  EXPECT_EQ(folder.Read("level"), "old content");
  std::size_t entries = 0;
  for ([[maybe_unused]] auto& e : fs::directory_iterator(dir.path() / "p")) ++entries;
  // Only "level" may remain; a temporary left behind by the failed write would make it 2.
  EXPECT_EQ(entries, 1u);
}

TEST(DataFolderTest, ReadDoesNotFollowAPlantedLink) {
  test::TempDir dir;
  DataFolder folder(dir.path() / "p");
  std::ofstream(dir.path() / "outside") << "secret";
  fs::create_symlink(dir.path() / "outside", dir.path() / "p" / "link");
  // The link's own name is acceptable and its target is readable, so only refusing to follow links
  // keeps "secret" from being returned.
  EXPECT_FALSE(folder.Read("link"));
}

TEST(DataFolderTest, ProfilePathFollowsXdgThenHomeAndTheOverride) {
  const char* oldXdg = getenv("XDG_DATA_HOME");
  const char* oldHome = getenv("HOME");
  // Copied at once, because the setenv calls below may invalidate the pointers that getenv
  // returned.
  std::string savedXdg = oldXdg ? oldXdg : "", savedHome = oldHome ? oldHome : "";

  setenv("XDG_DATA_HOME", "/xdg", 1);
  setenv("HOME", "/home/p", 1);
  EXPECT_EQ(DataFolder::ResolveProfilePath(""), fs::path("/xdg/umbrafen/default"));
  EXPECT_EQ(DataFolder::ResolveProfilePath("second"), fs::path("/xdg/umbrafen/second"));
  // A given path is used as it is, with no profile name added to it.
  EXPECT_EQ(DataFolder::ResolveProfilePath("second", "/given"), fs::path("/given"));
  EXPECT_TRUE(DataFolder::ResolveProfilePath("../escape").empty());
  setenv("XDG_DATA_HOME", "relative", 1);
  // A relative XDG_DATA_HOME is passed over, giving the same result as when it is not set: the
  // folder under HOME.
  EXPECT_EQ(DataFolder::ResolveProfilePath("default"), fs::path("/home/p/.local/share/umbrafen/default"));
  unsetenv("XDG_DATA_HOME");
  EXPECT_EQ(DataFolder::ResolveProfilePath("default"), fs::path("/home/p/.local/share/umbrafen/default"));

  if (oldXdg) setenv("XDG_DATA_HOME", savedXdg.c_str(), 1);
  if (oldHome) setenv("HOME", savedHome.c_str(), 1);
}

}  // namespace
}  // namespace umb
