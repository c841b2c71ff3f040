/*
 * Checks what a store file holds after a clean close, an abrupt exit, a kill, a failed write and
 * outside edits. Each test writes through one store, ends it in its own way and reads the same
 * path through a fresh one, so results come from disk and not from pending changes. Where the
 * process itself must die or be limited, a forked child does the writing and reports by exit code
 * or pipe, and the parent judges the file afterwards.
 */
#include "platform/store/key_value_store.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <random>
#include <string>

#include "platform_files/temp_dir.h"

namespace umb {
namespace {

class KeyValueStoreTest : public ::testing::Test {
 protected:
  std::filesystem::path File() const { return _dir.path() / "store.sqlite"; }
  std::unique_ptr<KeyValueStore> OpenStore() {
    std::string error;
    auto store = KeyValueStore::Open(File(), &error);
    EXPECT_TRUE(store) << error;
    return store;
  }
  test::TempDir _dir;
};

TEST_F(KeyValueStoreTest, TypedValuesSurviveReopenAndMismatchedTypesReadAsDefault) {
  {
    auto s = OpenStore();
    s->SetInt("i", -7);
    s->SetFloat("f", 0.1f);
    // The explicit length keeps the zero byte; built from the literal alone, the string would end
    // after "a". The check below likewise holds bytes that are not text.
    s->SetString("s", std::string("a\0b", 3));
    s->SetChecked("g", 42, std::string("\x00\xff", 2));
    EXPECT_EQ(s->GetInt("i"), -7);  // unflushed writes are visible
    ASSERT_TRUE(s->Flush());
  }
  auto s = OpenStore();
  EXPECT_EQ(s->GetInt("i"), -7);
  EXPECT_EQ(s->GetFloat("f"), 0.1f);
  EXPECT_EQ(s->GetString("s"), std::string("a\0b", 3));
  EXPECT_EQ(s->GetInt("missing", 5), 5);
  // A value of another type gives the caller's default and is not converted: "f" holds 0.1, yet
  // the answer is 9, not 0.
  EXPECT_EQ(s->GetInt("f", 9), 9);
  EXPECT_EQ(s->GetFloat("i", 2.5f), 2.5f);
  EXPECT_EQ(s->GetString("i", "d"), "d");
  auto g = s->GetEntry("g");
  ASSERT_TRUE(g && g->check);
  EXPECT_EQ(*g->check, std::string("\x00\xff", 2));
  EXPECT_FALSE(s->GetEntry("i")->check);

  s->SetInt("g", 1);  // a plain write drops the check
  s->DeleteKey("i");
  ASSERT_TRUE(s->Flush());
  // Closes the old store first. Assignment alone would open the second one while the first still
  // had the file.
  s.reset();
  s = OpenStore();
  EXPECT_FALSE(s->GetEntry("g")->check);
  EXPECT_FALSE(s->HasKey("i"));
  s->DeleteAll();
  // Written after DeleteAll but in the same flush, so the clearing must not take this key with it.
  s->SetInt("after", 1);
  ASSERT_TRUE(s->Flush());
  s.reset();
  s = OpenStore();
  EXPECT_FALSE(s->HasKey("s"));
  EXPECT_EQ(s->GetInt("after"), 1);
}

TEST_F(KeyValueStoreTest, ExitWithoutFlushKeepsOnlyTheFlushedState) {
  pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    auto s = KeyValueStore::Open(File());
    if (!s) _exit(2);
    s->SetInt("a", 1);
    if (!s->Flush()) _exit(3);
    s->SetInt("a", 2);
    s->SetInt("b", 2);
    // Closing a store flushes it, so a normal return would save a = 2 and b. _exit skips the
    // destructor and leaves a = 1 on disk.
    _exit(0);  // no destructor, no flush: like a kill
  }
  int status = 0;
  waitpid(pid, &status, 0);
  ASSERT_TRUE(WIFEXITED(status));
  ASSERT_EQ(WEXITSTATUS(status), 0);
  auto s = OpenStore();
  EXPECT_EQ(s->GetInt("a"), 1);
  EXPECT_FALSE(s->HasKey("b"));
}

// A child rewrites 300 keys with its generation number and flushes, again and again; it is killed at a random
// moment, often inside a flush. Every key must then hold one and the same generation, at least the last one
// the child reported as flushed.
TEST_F(KeyValueStoreTest, KillAtAnyMomentLeavesTheLastFlushedStateWhole) {
  constexpr int kKeys = 300;
  std::mt19937 rng(12345);
  for (int round = 0; round < 6; ++round) {
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      close(fds[0]);
      auto s = KeyValueStore::Open(File());
      if (!s) _exit(2);
      // The file is kept between rounds, so numbering goes on from the stored generation and a
      // later round cannot pass on old values.
      for (int gen = s->GetInt("gen") + 1;; ++gen) {
        // The padding makes each generation at least 300 * 201 = 60300 bytes, enough work for a
        // kill to land inside a flush.
        for (int k = 0; k < kKeys; ++k) s->SetString("k" + std::to_string(k), std::to_string(gen) + std::string(200, 'x'));
        s->SetInt("gen", gen);
        if (!s->Flush()) _exit(3);
        // Sent only after the flush succeeded, so any number the parent reads stands for a state
        // already stored.
        if (write(fds[1], &gen, sizeof gen) != sizeof gen) _exit(4);
      }
    }
    // With the parent's copy of the write end closed, read returns 0 if the child dies early
    // instead of waiting forever.
    close(fds[1]);
    int reported = 0, gen = 0;
    int wanted = 2 + static_cast<int>(rng() % 3);
    for (int i = 0; i < wanted && read(fds[0], &gen, sizeof gen) == sizeof gen; ++i) reported = gen;
    usleep(rng() % 3000);
    kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
    close(fds[0]);
    ASSERT_TRUE(WIFSIGNALED(status)) << "child ended on its own, status " << status;
    ASSERT_GT(reported, 0);

    auto s = OpenStore();
    int stored = s->GetInt("gen");
    // The child may have flushed again after the last number read: with 3 reported, 5 may be
    // stored.
    EXPECT_GE(stored, reported);
    std::string expected = std::to_string(stored) + std::string(200, 'x');
    for (int k = 0; k < kKeys; ++k) ASSERT_EQ(s->GetString("k" + std::to_string(k)), expected) << "key " << k;
  }
}

// A full disk (here: a file-size limit) makes the flush fail; nothing is lost and a later flush succeeds.
TEST_F(KeyValueStoreTest, FailedFlushKeepsChangesPending) {
  {
    auto s = OpenStore();
    s->SetString("old", "kept");
  }
  pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    // By default this signal ends the process. Ignored, it lets the write fail with an error that
    // the store can return.
    signal(SIGXFSZ, SIG_IGN);
    auto s = KeyValueStore::Open(File());
    if (!s) _exit(2);
    rlimit original{};
    getrlimit(RLIMIT_FSIZE, &original);
    rlimit tiny = original;
    // Only the soft limit drops, so the process may raise it again below. The 1 MiB value is 256
    // times this size.
    tiny.rlim_cur = 4096;
    setrlimit(RLIMIT_FSIZE, &tiny);
    s->SetString("big", std::string(1 << 20, 'b'));
    std::string error;
    if (s->Flush(&error) || error.empty()) _exit(3);
    if (!s->HasPendingChanges() || s->GetString("big").size() != (1u << 20)) _exit(4);
    setrlimit(RLIMIT_FSIZE, &original);
    // The value is not set again, so this flush can succeed in full only if the failed one kept it
    // pending.
    if (!s->Flush()) _exit(5);
    _exit(0);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  ASSERT_TRUE(WIFEXITED(status));
  ASSERT_EQ(WEXITSTATUS(status), 0);
  auto s = OpenStore();
  EXPECT_EQ(s->GetString("old"), "kept");
  EXPECT_EQ(s->GetString("big").size(), 1u << 20);
}

TEST_F(KeyValueStoreTest, BrokenFileIsReportedAndLeftUntouched) {
  const std::string junk = "this is not a database, but it is somebody's file";
  // The temporary stream closes at the end of this statement, so the bytes are in the file before
  // Open looks at it.
  std::ofstream(File()) << junk;
  std::string error;
  bool broken = false;
  EXPECT_FALSE(KeyValueStore::Open(File(), &error, &broken));
  EXPECT_TRUE(broken);
  EXPECT_FALSE(error.empty());
  std::ifstream in(File());
  std::string content((std::istreambuf_iterator<char>(in)), {});
  EXPECT_EQ(content, junk);
}

TEST_F(KeyValueStoreTest, RowsEditedToAnotherTypeReadAsAbsent) {
  {
    auto s = OpenStore();
    s->SetInt("i", 3);
    s->SetFloat("f", 1.5f);
  }  // closing flushes
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(File().c_str(), &db), SQLITE_OK);
  // Puts text where an int was, and in the float's row a number above 4294967295, which no 32-bit
  // value can hold.
  ASSERT_EQ(sqlite3_exec(db, "UPDATE kv SET value='x' WHERE key='i'; UPDATE kv SET value=9999999999 WHERE key='f'",
                         nullptr, nullptr, nullptr),
            SQLITE_OK);
  sqlite3_close(db);
  auto s = OpenStore();
  EXPECT_FALSE(s->HasKey("i"));
  EXPECT_FALSE(s->HasKey("f"));
}

}  // namespace
}  // namespace umb
