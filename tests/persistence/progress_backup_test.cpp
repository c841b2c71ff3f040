/*
 * Checks that progress saved as a backup can be put back exactly, and that a damaged or absent
 * backup is refused with an error. The full path is Take, Save, Read, Put and Discard, with the
 * store changed after Save and reopened before the final comparison.
 */
#include "persistence/progress_backup.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <fstream>

#include "persistence/progress_fixture.h"

namespace umb {
namespace {

using U = UserDefault;
using ProgressBackupTest = test::ProgressFixture;

// Equal sizes and every key of a found in b mean the key sets match, so b needs no pass of its
// own. Comparing the type index first keeps the std::get<float> below from throwing.
bool Same(const ProgressBackup::Snapshot& a, const ProgressBackup::Snapshot& b) {
  if (a.size() != b.size()) return false;
  for (const auto& [key, e] : a) {
    auto it = b.find(key);
    if (it == b.end() || it->second.check != e.check || it->second.value.index() != e.value.index()) return false;
    // Floats by their bits: what the store had, not a value near it.
    if (auto* f = std::get_if<float>(&e.value)) {
      // With == a NaN would differ from itself and -0.0 would pass for 0.0.
      if (std::bit_cast<std::uint32_t>(*f) != std::bit_cast<std::uint32_t>(std::get<float>(it->second.value))) return false;
    } else if (e.value != it->second.value) {
      return false;
    }
  }
  return true;
}

TEST_F(ProgressBackupTest, TheKeptStoreComesBackExactly) {
  U::setOrbCount(12);                                  // guarded int
  U::setTotalGameTime(0.1f);                           // guarded float, not exact in decimal
  U::SetUserName("n\xC3\xA4me \"quoted\"\n");          // guarded string with quotes and a line break
  // The length of 4 keeps the bytes after the zero; without it only "a" would be stored.
  U::SetString("plain", std::string("a\0b\xFF", 4), false);  // bytes that are not UTF-8
  U::SetFloat("tiny", std::bit_cast<float>(std::uint32_t{1}), false);  // the smallest subnormal
  U::SetInt("plain_int", -7, false);
  ProgressBackup::Snapshot before = ProgressBackup::Take();
  ASSERT_TRUE(ProgressBackup::Save(before, {{"levels", {{"a", 1}}}}));

  // What a load does: values changed, keys added, keys removed.
  U::setOrbCount(999);
  U::SetString("added", "x", false);
  U::Store().DeleteKey("plain_int");
  U::Flush();

  ProgressBackup::Snapshot kept;
  nlohmann::json extra;
  std::string error;
  ASSERT_TRUE(ProgressBackup::Read(&kept, &extra, &error)) << error;
  EXPECT_TRUE(Same(kept, before));
  EXPECT_EQ(extra["levels"]["a"], 1);
  // Put has to replace the store, not merge into it: "added" must go and "plain_int" must return.
  ASSERT_TRUE(ProgressBackup::Put(kept));
  Restart();  // on disk, not only in memory
  EXPECT_TRUE(Same(ProgressBackup::Take(), before));
  EXPECT_EQ(U::getOrbCount(), 12) << "the check values came back with the values";
  EXPECT_EQ(U::GetUserName(), "n\xC3\xA4me \"quoted\"\n");

  ASSERT_TRUE(ProgressBackup::Discard());
  EXPECT_FALSE(ProgressBackup::Exists());
}

TEST_F(ProgressBackupTest, ADamagedBackupIsRefused) {
  U::setOrbCount(5);
  ASSERT_TRUE(ProgressBackup::Save(ProgressBackup::Take(), nullptr));
  // In order: no text, cut-off JSON, another format name, a word where a number belongs, and a key
  // text of odd length.
  for (const char* text : {"", "{", R"({"format":"other","entries":[]})",
                           R"({"format":"umbrafen-progress-backup-1","entries":[["6b","i","seven",null]]})",
                           R"({"format":"umbrafen-progress-backup-1","entries":[["6","i",7,null]]})"}) {
    std::ofstream(_dir.path() / std::string(ProgressBackup::kFileName), std::ios::trunc) << text;
    ProgressBackup::Snapshot s;
    std::string error;
    EXPECT_FALSE(ProgressBackup::Read(&s, nullptr, &error)) << text;
    EXPECT_EQ(error, "the backup is damaged") << text;
  }
  std::filesystem::remove(_dir.path() / std::string(ProgressBackup::kFileName));
  std::string error;
  // An absent file gets a message of its own, so it is not mistaken for a damaged one.
  EXPECT_FALSE(ProgressBackup::Read(nullptr, nullptr, &error));
  EXPECT_NE(error.find("no backup"), std::string::npos) << error;
  EXPECT_EQ(U::getOrbCount(), 5);
}

}  // namespace
}  // namespace umb
