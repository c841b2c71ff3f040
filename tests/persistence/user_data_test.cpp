/*
 * Checks how UserData carries progress between the open store and a JSON record. Most tests fill
 * the store with Play, read it back with loadFromLocal and turn it into a record, then edit that
 * record and hand it to parseFromSnapShot, which returns an empty string on success and otherwise
 * the reason for the refusal. saveToLocal writes the parsed fields into whichever store is open at
 * that moment, because UserDefault is reached through static calls.
 */
#include "persistence/user_data.h"

#include <gtest/gtest.h>
#include <openssl/evp.h>

#include <functional>
#include <string>
#include <vector>

#include "persistence/data_helper.h"
#include "persistence/progress_fixture.h"

namespace umb {
namespace {

using U = UserDefault;
using UserDataTest = test::ProgressFixture;

// Some progress of every kind the record carries.
void Play() {
  // Times are numbered from 1, attempts and unlocks from 0. Index 3 therefore gets time 13.75
  // under number 4, a total of 5 + 3 = 8 attempts and 2 + 3 % 4 = 5 attempts.
  for (int level = 0; level < 30; ++level) {
    U::setTimeByLevel(level + 1, 10.75f + level);
    U::setTotalAttemptCountByLevel(level, 5 + level);
    U::setLevelAttemptCount(level, 2 + level % 4);
    U::setLevelUnlocked(level, true);
  }
  U::setTimeByLevel(100, 99.5f);  // the last level keeps its time under number 100
  U::setAreaUnlock(1, true);
  U::setTotalGameTime(3600.5f);
  U::setOrbCount(42);
  U::setJumpCount(101);
  U::setHitWallCount(202);
  U::setDeadCount(303);
  U::setCurrentMaxLevel(29);
  U::setUnlockLevelCount(4);
  U::setReviewDone(true);
  U::setReviewLater(11);
  U::setReviewDecline(true);
}

// The record as the database holds it: every value a string, the check at "3".
nlohmann::json Record(const UserData& d) {
  nlohmann::json j = nlohmann::json::object();
  for (const auto& [k, v] : d.toDict()) j[k] = v;
  j["0"] = "20261226101500";
  // Built from the same fields as the entries above, so a test that edits a counted field
  // afterwards holds a record whose check no longer matches.
  j["3"] = d.buildMd5Check();
  return j;
}

nlohmann::json PlayedRecord() {
  Play();
  UserData d;
  d.loadFromLocal();
  return Record(d);
}

// Each entry carries its own closing separator: "1.5;" repeated 99 times counts as 99 entries,
// with no empty one at the end.
std::string Repeat(const std::string& part, int n) {
  std::string s;
  for (int i = 0; i < n; ++i) s += part;
  return s;
}

TEST_F(UserDataTest, ARecordOfTheStoreWritesTheSameProgressIntoAnotherStore) {
  nlohmann::json record = PlayedRecord();
  // Read before the other store is opened, since loadFromLocal sees the store that is open when it
  // is called.
  UserData original;
  original.loadFromLocal();

  test::TempDir other;  // another device
  ASSERT_TRUE(U::OpenIn(other.path()));
  UserData loaded;
  ASSERT_EQ(loaded.parseFromSnapShot(record), "");
  EXPECT_EQ(loaded.buildMd5Check(), record["3"]);
  EXPECT_EQ(loaded.lastUpdateTime, "20261226101500");
  ASSERT_TRUE(loaded.saveToLocal());
  U::Close();  // and it was flushed
  ASSERT_TRUE(U::OpenIn(other.path()));

  UserData again;
  again.loadFromLocal();
  EXPECT_EQ(again.toDict(), original.toDict());
  EXPECT_EQ(U::getTimeByLevel(1), 10.75f);
  EXPECT_EQ(U::getTimeByLevel(100), 99.5f);
  EXPECT_EQ(U::getLevelAttemptCount(3), 5);
  EXPECT_TRUE(U::isAreaUnlocked(1));
  EXPECT_FALSE(U::isAreaUnlocked(2));
  EXPECT_TRUE(U::isLevelUnlocked(29));
  EXPECT_FALSE(U::isLevelUnlocked(30));
  EXPECT_TRUE(U::getReviewDecline());
  // Play sets 30 times in its loop and one more under number 100, which makes 31.
  EXPECT_EQ(again.LevelsDone(), 31);
  EXPECT_EQ(again.BestArea(), 1);
}

// Each case spoils one part of a good record and names a piece of the message it must bring. The
// message is searched for that piece, so the wording around it may change without breaking the
// test.
TEST_F(UserDataTest, ARecordThatIsNotWholeIsRefusedWithItsReason) {
  const nlohmann::json good = PlayedRecord();
  struct Case {
    const char* name;
    std::function<void(nlohmann::json&)> edit;
    const char* reason;
  };
  // The two cases that put a bad entry in front of 99 good ones keep the count at 100, so it is
  // the entry that gets refused and not the length of the list.
  const std::vector<Case> cases = {
      {"99 level times", [](auto& r) { r["100"] = Repeat("1.5;", 99); }, "key 100 (level times) has 99 entries"},
      {"101 level times", [](auto& r) { r["100"] = Repeat("1.5;", 101); }, "key 100 (level times) has 101 entries"},
      {"no level times", [](auto& r) { r.erase("100"); }, "key 100 (level times) is missing"},
      {"an empty time", [](auto& r) { r["100"] = ";" + Repeat("1.5;", 99); }, "key 100 (level times) entry 0"},
      {"99 total attempts", [](auto& r) { r["300"] = Repeat("3;", 99); }, "key 300 (total attempts) has 99"},
      {"a word in the attempts", [](auto& r) { r["300"] = "x;" + Repeat("3;", 99); }, "entry 0 is not a number: \"x\""},
      {"101 attempts", [](auto& r) { r["301"] = Repeat("3;", 101); }, "key 301 (attempts) has 101 entries"},
      {"another level count", [](auto& r) { r["6"] = "99"; }, "key 6 (level count) is 99, 100 expected"},
      {"no level count", [](auto& r) { r.erase("6"); }, "key 6 (level count) is 0"},
      {"orbs in words", [](auto& r) { r["23"] = "many"; }, "key 23 (orbs) is not a number: \"many\""},
      {"orbs past an int", [](auto& r) { r["23"] = "99999999999"; }, "key 23 (orbs) is not a number"},
      {"orbs with a fraction", [](auto& r) { r["23"] = "4.5"; }, "key 23 (orbs) is not a number"},
      {"play time not finite", [](auto& r) { r["1"] = "nan"; }, "key 1 (play time) is not a number"},
      {"an object for a count", [](auto& r) { r["10"] = nlohmann::json::object(); }, "key 10 (jumps) holds no text"},
      {"a level mark of 2", [](auto& r) { r["21"] = "1121"; }, "key 21 (level unlocks) may hold only 0 and 1"},
      {"seven areas", [](auto& r) { r["26"] = "1100000"; }, "key 26 (area unlocks) has 7 marks"},
      {"not an object", [](auto& r) { r = nlohmann::json::array(); }, "the record is not an object"},
  };
  for (const auto& c : cases) {
    // A fresh copy for each case, so that edits do not add up.
    nlohmann::json record = good;
    c.edit(record);
    UserData d;
    std::string reason = d.parseFromSnapShot(record);
    EXPECT_NE(reason.find(c.reason), std::string::npos) << c.name << ": " << reason;
    EXPECT_EQ(d.nLevel, 0) << c.name << ": fields of a refused record are not kept";
  }
}

TEST_F(UserDataTest, FormsTheRecordAllowsAreRead) {
  nlohmann::json record = PlayedRecord();

  // Numbers stored as JSON numbers stand for their text.
  nlohmann::json numbers = record;
  // 42 and 3600.5 are the values Play stored, so the check must equal the one built from the text
  // form.
  numbers["23"] = 42;
  numbers["1"] = 3600.5;
  UserData d;
  ASSERT_EQ(d.parseFromSnapShot(numbers), "");
  EXPECT_EQ(d.buildMd5Check(), record["3"]);

  // Fewer attempts than levels: the missing levels take theirs from the total attempts.
  nlohmann::json shortAttempts = record;
  shortAttempts["301"] = "7;8;";
  shortAttempts.erase("3");  // a record without a check loads without one
  // The same object is parsed a second time, so the short list has to replace the attempts left
  // from the first parse.
  ASSERT_EQ(d.parseFromSnapShot(shortAttempts), "");
  ASSERT_TRUE(d.saveToLocal());
  EXPECT_EQ(U::getLevelAttemptCount(0), 7);
  EXPECT_EQ(U::getLevelAttemptCount(1), 8);
  // Level 2 lies past the two given entries and takes its total, 5 + 2 = 7, where Play had stored
  // 4 attempts.
  EXPECT_EQ(U::getLevelAttemptCount(2), U::getTotalAttemptCountByLevel(2));
}

TEST_F(UserDataTest, ARecordOfTheOlderFormGoesThroughTheOldSaveConversion) {
  nlohmann::json record = PlayedRecord();
  // With the area unlocks gone the record counts as the older form, and the text at "21" is then
  // read as completed levels and not as unlock marks.
  record.erase("26");
  record["21"] = "111";  // the completed-levels text of an old save
  record["20"] = "3";
  // The check was built before these edits, so it is taken out with them.
  record.erase("3");
  U::setVersionCheckFlag(DataHelper::VERSION_CHECK_NEW_LEVEL_SYSTEM, true);
  UserData d;
  ASSERT_EQ(d.parseFromSnapShot(record), "");
  ASSERT_TRUE(d.IsOlderForm());
  ASSERT_TRUE(d.saveToLocal());
  EXPECT_EQ(U::GetString(U::KEY_UNLOCK_LEVEL, "", true), "111");
  // The conversion ran again: the flag is set anew and the levels up to the highest one are open.
  EXPECT_TRUE(U::getVersionCheckFlag(DataHelper::VERSION_CHECK_NEW_LEVEL_SYSTEM));
  EXPECT_TRUE(U::isLevelUnlocked(3));
}

TEST_F(UserDataTest, TheCheckCountsWholeSecondsAndEveryCountedField) {
  nlohmann::json record = PlayedRecord();
  UserData base;
  ASSERT_EQ(base.parseFromSnapShot(record), "");

  nlohmann::json fraction = record;
  // Cuts the first entry, six characters long, and puts 10.99 in its place. Both times have 10
  // whole seconds, so the check must stay the same.
  fraction["100"] = "10.99;" + record["100"].get<std::string>().substr(std::string("10.75;").size());
  UserData f;
  ASSERT_EQ(f.parseFromSnapShot(fraction), "");
  EXPECT_EQ(f.buildMd5Check(), base.buildMd5Check()) << "only the whole seconds are counted";

  // Each key is raised by one in its own copy, so a field left out of the check shows up under its
  // key. The copy keeps the old check at "3" and still has to parse.
  for (const char* key : {"23", "22", "20", "12", "11", "10", "5", "4", "2"}) {
    nlohmann::json changed = record;
    changed[key] = std::to_string(std::stoi(changed[key].get<std::string>()) + 1);
    UserData c;
    ASSERT_EQ(c.parseFromSnapShot(changed), "") << key;
    EXPECT_NE(c.buildMd5Check(), base.buildMd5Check()) << key;
  }
}

TEST_F(UserDataTest, TheCheckIsTheMd5OfTheFieldsBetweenTheSalts) {
  UserData d;
  d.loadFromLocal();  // a fresh install
  d.levelTime[0] = 61.9f;
  d.totalAttemptArr[1] = 4;
  d.attemptArr[2] = 9;
  d.gameTime = 75.5f;
  d.skipItemCount = 6;

  // Spells out the order of the fields. Total attempts come first, one digit for each of 100
  // levels, with the 4 at index 1. The level times follow as whole seconds, 61.9 giving "61", and
  // then the skip item count of 6. The play time of 75.5 gives "75", and the attempts close the
  // text with the 9 at index 2. A changed order or a cut fraction handled otherwise gives another
  // digest.
  std::string text = "04" + Repeat("0", 98) + "61" + Repeat("0", 99) + "62" + d.levelUnlockStr + "0000000" + "75" +
                     d.areaUnlockStr + "009" + Repeat("0", 97);
  std::string message = std::string(UserData::kDefaultFirstSalt) + text + std::string(UserData::kDefaultSecondSalt);
  unsigned char digest[16];
  unsigned int n = 0;
  EVP_Digest(message.data(), message.size(), digest, &n, EVP_md5(), nullptr);
  char hex[33];
  // Each call writes two digits and a closing null that the next call overwrites. The last one
  // starts at 30 and ends on the final byte of the 33.
  for (int i = 0; i < 16; ++i) std::snprintf(hex + 2 * i, 3, "%02x", digest[i]);
  EXPECT_EQ(d.buildMd5Check(), std::string(hex, 32));

  // Other salts give another check; a salt of the wrong length is not taken.
  EXPECT_FALSE(UserData::SetSalts("short", "also short"));
  // Both salts have 20 characters and are accepted, while the short pair above is turned down.
  ASSERT_TRUE(UserData::SetSalts("abcdefghijklmnopqrst", "ABCDEFGHIJKLMNOPQRST"));
  EXPECT_NE(d.buildMd5Check(), std::string(hex, 32));
  // The salts are shared by every UserData, so the defaults go back in for the tests that run
  // later in this process.
  ASSERT_TRUE(UserData::SetSalts(UserData::kDefaultFirstSalt, UserData::kDefaultSecondSalt));
}

}  // namespace
}  // namespace umb
