/*
 * Runs UserDefault against a real store file: defaults, values kept over a restart, key
 * formatting, lists of online levels, and what is read once the file was edited, damaged or left
 * behind by a process that ended early. The fixture opens an empty store for each test. Tests that
 * work on the file itself close the store first and reopen it afterwards, so that the next reads
 * come from the file. Guarded values fall back to their default when their check does not fit,
 * while plain values are taken as they stand.
 */
#include "persistence/user_default.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>

#include "persistence/progress_fixture.h"
#include "persistence/store_guard.h"

namespace umb {
namespace {

using UserDefaultTest = test::ProgressFixture;
using U = UserDefault;

TEST_F(UserDefaultTest, FreshInstallDefaults) {
  EXPECT_EQ(U::getCurrentLevel(), -1);
  EXPECT_TRUE(U::isAreaUnlocked(0));
  for (int a = 1; a < 6; ++a) EXPECT_FALSE(U::isAreaUnlocked(a)) << a;
  for (int l = 0; l < 100; ++l) ASSERT_FALSE(U::isLevelUnlocked(l)) << l;
  EXPECT_EQ(U::getOrbCount(), 0);
  EXPECT_TRUE(U::getNewGameFlag());
  EXPECT_TRUE(U::GetBool(U::KEY_USE_GRID_VIEW, true, false));
  EXPECT_TRUE(U::GetBool(U::KEY_USE_SNAP_GRID, true, false));
  EXPECT_EQ(U::getUnlockLevelCount(), 2);
  EXPECT_EQ(U::GetCompletedOnlineLevelString(), "[]");
  EXPECT_EQ(U::getPreviewModeShowFlag(), 1);
  EXPECT_EQ(U::getLastShowAdsTime(), 0.0);
}

TEST_F(UserDefaultTest, ValuesSurviveARestart) {
  U::setCurrentLevel(42);
  U::setTimeByLevel(3, 12.5f);
  U::unlockArea(2);
  U::SetUserName("ünïcode name");
  U::SetEditorLevelVerify("abc", true);
  U::SetOnlineLevelRated("abc", true);
  Restart();
  EXPECT_EQ(U::getCurrentLevel(), 42);
  // 12.5 has an exact float form, so the stored value can be compared with plain equality.
  EXPECT_EQ(U::getTimeByLevel(3), 12.5f);
  EXPECT_EQ(U::getTimeByLevel(4), 0.0f);
  EXPECT_TRUE(U::isAreaUnlocked(2));
  EXPECT_EQ(U::GetUserName(), "ünïcode name");
  EXPECT_TRUE(U::IsEditorLevelVerify("abc"));
  // The id differs in one letter, which shows that the mark belongs to the exact id.
  EXPECT_FALSE(U::IsEditorLevelVerify("abd"));
  EXPECT_TRUE(U::IsOnlineLevelRated("abc"));
  // Rated and difficulty-rated are separate marks, so setting the first leaves the second unset.
  EXPECT_FALSE(U::IsOnlineLevelDiffRated("abc"));
}

TEST_F(UserDefaultTest, KeysAreFormattedWithTheIndexAndTracked) {
  EXPECT_EQ(U::getKey(U::KEY_LEVEL_UNLOCK, 7), "09131860bf5ce7bd33eee785cf8363e5f");
  EXPECT_EQ(U::getKey(U::KEY_LEVEL_TIME, 12), "__LEVEL_12_TIME__");
  // getKey logs every formatted key, and one call must leave exactly one such line.
  EXPECT_EQ(CountLines("Tracking: __LEVEL_12_TIME__"), 1);
  // This key has no place for an index, so it comes back unchanged. That is how one try time
  // serves all levels in the test further down.
  EXPECT_EQ(U::getKey(U::KEY_LEVEL_TRY_TIME, 5), std::string(U::KEY_LEVEL_TRY_TIME));
  EXPECT_EQ(U::GetLeveEditorKey("x"), "edt_x");
  U::setTimeByLevel(9, 1.0f);
  EXPECT_EQ(CountLines("set time for level 9"), 1);
}

// The text holds one character per level. Setting level 5 in an empty text pads it with five
// zeros, giving "000001". Later calls replace a single character, and clearing level 5 keeps the
// length at six.
TEST_F(UserDefaultTest, CompletionString) {
  U::setLevelCompleted(5, 1);
  EXPECT_EQ(U::GetString(U::KEY_UNLOCK_LEVEL, "", true), "000001");
  U::setLevelCompleted(2, 1);
  EXPECT_EQ(U::GetString(U::KEY_UNLOCK_LEVEL, "", true), "001001");
  U::setLevelCompleted(5, 0);
  EXPECT_EQ(U::GetString(U::KEY_UNLOCK_LEVEL, "", true), "001000");
  EXPECT_EQ(U::getLevelCompleted(2), 1);
  EXPECT_EQ(CountLines("Level 2 - Completed: 1"), 1);
  EXPECT_EQ(U::getLevelCompleted(3), 0);
  EXPECT_EQ(U::getLevelCompleted(60), 0);  // beyond the string
}

TEST_F(UserDefaultTest, OneValueServesEveryLevelOrArea) {
  // The index passed in makes no difference here: a write for area 3 is read back for all six.
  U::SetNewArea(3, false);
  for (int a = 0; a < 6; ++a) EXPECT_FALSE(U::IsNewArea(a)) << a;
  U::SetNewArea(1, true);
  EXPECT_TRUE(U::IsNewArea(4));
  U::SetLevelTryTime(4, 10);
  EXPECT_EQ(U::GetLevelTryTime(7), 10);
  U::SetLevelTryCount(4, 3);
  EXPECT_EQ(U::GetLevelTryCount(8), 3);
}

TEST_F(UserDefaultTest, DownloadedAndCompletedOnlineLevels) {
  auto record = [](const char* id, long long date, const char* name) {
    nlohmann::ordered_json r;
    r["id"] = id;
    r["name"] = name;
    r["date"] = static_cast<double>(date);
    return r;
  };
  U::AddDownloadOnlineLevel(record("a", 100, "first"));
  U::AddDownloadOnlineLevel(record("b", 50, "other"));
  // The second record with id "a" replaces the first and goes to the end of the list, so "b" is
  // now in front.
  U::AddDownloadOnlineLevel(record("a", 200, "newer"));
  auto list = U::GetAllDownloadedOnlineLevels();
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[0]["id"], "b");
  EXPECT_EQ(list[1]["name"], "newer");
  EXPECT_EQ(list[1].dump(), R"({"id":"a","name":"newer","date":200.0})");  // key order kept
  EXPECT_TRUE(U::IsDownloadOnlineLevel("a", 200));
  // The id alone is not enough: the date must match too, and the stored one is 200.
  EXPECT_FALSE(U::IsDownloadOnlineLevel("a", 201));
  EXPECT_FALSE(U::IsDownloadOnlineLevel("c", 0));

  EXPECT_FALSE(U::IsCompletedOnlineLevel("x"));
  U::SetCompletedOnlineLevelString(R"(["x", 5, "y"])");
  EXPECT_TRUE(U::IsCompletedOnlineLevel("y"));
  // The number 5 in the list does not match the text "5", and it does not keep "y" behind it from
  // being found.
  EXPECT_FALSE(U::IsCompletedOnlineLevel("5"));
}

TEST_F(UserDefaultTest, AdTimeRoundTripsAndBadTextReadsAsZero) {
  // The fraction is one eighth, exact in a double, so the stored text must keep all 12 digits for
  // the values to be equal.
  U::setLastShowAdsTime(851234567.125);
  EXPECT_EQ(U::getLastShowAdsTime(), 851234567.125);
  for (const char* bad : {"", "abc", "12x"}) {
    // Goes straight to the store, past the setter, to plant text that the setter would not write.
    U::Store().SetString(U::KEY_LAST_SHOW_ADS_TIME, bad);
    _lines.clear();
    EXPECT_EQ(U::getLastShowAdsTime(), 0.0) << bad;
    // Stops here unless exactly one line was logged, since the next check reads the first element.
    ASSERT_EQ(_lines.size(), 1u);
    EXPECT_EQ(_lines[0].rfind(std::string("GetLastShowAdsTime:str=") + bad + " - error: ", 0), 0u) << _lines[0];
  }
}

// Rewrites one row of the store file behind the game's back, as a player with a database tool would.
void EditStoreFile(const std::filesystem::path& file, const std::string& sql) {
  sqlite3* db = nullptr;
  // A failed ASSERT returns from this helper only; the calling test goes on.
  ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
  char* err = nullptr;
  ASSERT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &err), SQLITE_OK) << (err ? err : "");
  sqlite3_close(db);
}

TEST_F(UserDefaultTest, GuardedValuesEditedInTheFileReadAsDefault) {
  U::setOrbCount(5);
  U::setCurrentLevel(3);
  U::unlockLevel(3);
  U::setTimeByLevel(1, 30.0f);
  U::SetCurrentEditLevelId("plain-id");
  // Closing writes out the waiting values and lets go of the file before another connection
  // changes it.
  UserDefault::Close();
  const std::string unlock3 = U::getKey(U::KEY_LEVEL_UNLOCK, 3), unlock50 = U::getKey(U::KEY_LEVEL_UNLOCK, 50);
  // The check still belongs to 5, so the count reads as 0 and neither as 999 nor as 5.
  EditStoreFile(StoreFile(), "UPDATE kv SET value = 999 WHERE key = '" + std::string(U::KEY_ORB_COUNT) + "'");
  // A valid value and check copied to another key must not unlock that key.
  EditStoreFile(StoreFile(), "INSERT INTO kv SELECT '" + unlock50 + "', kind, value, check_value FROM kv WHERE key = '" +
                                 unlock3 + "'");
  EditStoreFile(StoreFile(), "UPDATE kv SET check_value = NULL WHERE key = '" + std::string(U::KEY_CURRENT_LEVEL) + "'");
  // The time stays at 30 and only the kind of the row changes, which is enough for the guarded
  // read to give 0.
  EditStoreFile(StoreFile(), "UPDATE kv SET kind = 0, value = 30 WHERE key = '__LEVEL_1_TIME__'");
  EditStoreFile(StoreFile(), "UPDATE kv SET value = 'edited' WHERE key = '" +
                                 std::string(U::KEY_EDITING_LEVEL_KEY_NAME) + "'");
  ASSERT_TRUE(UserDefault::OpenIn(_dir.path()));
  EXPECT_EQ(U::getOrbCount(), 0);
  EXPECT_TRUE(U::isLevelUnlocked(3));
  EXPECT_FALSE(U::isLevelUnlocked(50));
  EXPECT_EQ(U::getCurrentLevel(), -1);
  EXPECT_EQ(U::getTimeByLevel(1), 0.0f);
  EXPECT_EQ(U::GetCurrentEditLevelId(), "edited");  // plain values carry no check

  // The row of level 3 was not touched, but its check was made with the former salt, so it now
  // reads as locked.
  UserDefault::SetGuardSalt("another deployment");
  EXPECT_FALSE(U::isLevelUnlocked(3));
  // The salt outlives this test, so the default is set again for the tests that follow.
  UserDefault::SetGuardSalt(std::string(StoreGuard::kDefaultSalt));
}

// Guarded writes wait for the next flush; plain SetInt/SetString/SetFloat flush everything at once.
TEST_F(UserDefaultTest, OnlyPlainWritesFlushAtOnce) {
  // The child must open its own connection, because an SQLite connection may not be carried across
  // a fork.
  UserDefault::Close();
  auto runChild = [&](bool plainWriteAfter) {
    pid_t pid = fork();
    if (pid == 0) {
      if (!UserDefault::OpenIn(_dir.path())) _exit(2);
      // The two runs write different numbers, so the value found later tells which run reached the
      // file.
      U::setOrbCount(plainWriteAfter ? 7 : 9);
      U::setSkipItemInfoShow(true);  // plain but not flushed
      if (plainWriteAfter) U::SetCurrentEditLevelId("id");
      // _exit skips destructors and exit handlers, so nothing that still waits in memory gets
      // written on the way out.
      _exit(0);  // killed before any other flush
    }
    int status = 0;
    waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  };
  runChild(false);
  ASSERT_TRUE(UserDefault::OpenIn(_dir.path()));
  EXPECT_EQ(U::getOrbCount(), 0);
  EXPECT_FALSE(U::isSkipItemInfoShowed());
  UserDefault::Close();
  runChild(true);
  ASSERT_TRUE(UserDefault::OpenIn(_dir.path()));
  // The one plain write in the child took the guarded count and the unflushed flag to the file
  // with it.
  EXPECT_EQ(U::getOrbCount(), 7);
  EXPECT_TRUE(U::isSkipItemInfoShowed());
}

TEST_F(UserDefaultTest, DamagedStoreFileIsKeptAsideAndAFreshOneStarts) {
  UserDefault::Close();
  std::filesystem::remove(StoreFile());
  std::ofstream(StoreFile()) << "not a database";
  ASSERT_TRUE(UserDefault::OpenIn(_dir.path()));
  EXPECT_EQ(U::getCurrentLevel(), -1);
  U::setCurrentLevel(4);
  ASSERT_TRUE(U::Flush());
  int aside = 0;
  for (auto& e : std::filesystem::directory_iterator(_dir.path())) {
    // Only the start of the name is compared, as the rest may vary. The content must be the
    // damaged bytes unchanged, and exactly one such copy may exist.
    if (e.path().filename().string().rfind("progress.sqlite.broken-", 0) == 0) {
      std::ifstream in(e.path());
      std::string content((std::istreambuf_iterator<char>(in)), {});
      aside += content == "not a database";
    }
  }
  EXPECT_EQ(aside, 1);
}

}  // namespace
}  // namespace umb
