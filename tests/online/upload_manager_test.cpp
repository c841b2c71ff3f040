/*
 * Tests UploadManager at three levels: names and local writes in a temporary profile folder,
 * transfers through a running server over two stores, and a download whose connection ends
 * part-way. A transfer test saves a level under a fresh name, uploads it, downloads it under a
 * separate online id and reads the local file back. Answers arrive through callbacks that set
 * captured locals, and RunUntil waits for those to change. Where a "kept copy" is saved under the
 * id first, a failed download must leave it as it was.
 */
#include <filesystem>
#include <fstream>

#include "online/upload_manager.h"
#include "online_fixture.h"
#include "trickle_server.h"
#include "server/sql_database.h"

namespace umb::test {
namespace {

namespace fs = std::filesystem;

// Needs no server: files put straight into _dir are the ones UploadManager reads by bare name.
class UploadManagerLocal : public ::testing::Test {
 protected:
  // A fatal failure here keeps the test body from running, so nothing is written into some other
  // profile.
  void SetUp() override { ASSERT_TRUE(DataFolder::UseProfile(_dir.path())); }
  TempDir _dir;
};

TEST_F(UploadManagerLocal, SaveReplacesWholeContentAndReadGivesItBack) {
  EXPECT_EQ(UploadManager::ReadFile("abc123"), "");  // missing: empty, no failure
  EXPECT_EQ(UploadManager::SaveToFile("abc123", "a long first version"), "abc123");
  // The second text is shorter on purpose: written over the first without cutting it, the file
  // would read "shortg first version".
  EXPECT_EQ(UploadManager::SaveToFile("abc123", "short"), "abc123");
  EXPECT_EQ(UploadManager::ReadFile("abc123"), "short");
  // The three bytes before "text" are the UTF-8 byte order mark, which ReadFile has to drop.
  std::ofstream(_dir.path() / "bom1", std::ios::binary) << "\xEF\xBB\xBFtext";
  EXPECT_EQ(UploadManager::ReadFile("bom1"), "text");

  std::string generated = UploadManager::SaveToFile("content");
  // With no name given, SaveToFile makes one up: 32 characters plus the 5 of ".data", 37 in all.
  ASSERT_EQ(generated.size(), 32u + 5u);
  EXPECT_EQ(generated.substr(32), ".data");
  EXPECT_EQ(UploadManager::ReadFile(generated), "content");
}

TEST_F(UploadManagerLocal, NamesThatCouldLeaveTheFolderNeverBecomePaths) {
  // With this folder in place, saving "sub/x" would succeed if the name were let through, and the
  // file outside would be read back as "secret".
  fs::create_directories(_dir.path() / "sub");
  std::ofstream(_dir.path().parent_path() / "outside-umb-test") << "secret";
  // The last entry needs its explicit length of 5: without it the string would end at the zero
  // byte and become plain "nul". The entry before it is one character over the limit.
  for (const std::string& bad : std::vector<std::string>{"", "../outside-umb-test", "sub/x", ".hidden", "a..b", "x\\y", "name with space",
                          std::string(UploadManager::kMaxNameLength + 1, 'a'), std::string("nul\0x", 5)}) {
    SCOPED_TRACE(bad);
    EXPECT_FALSE(UploadManager::IsValidFileName(bad));
    EXPECT_EQ(UploadManager::GetLocalPath(bad), "");
    EXPECT_EQ(UploadManager::ReadFile(bad), "");
    EXPECT_EQ(UploadManager::SaveToFile(bad, "x"), "");
  }
  // The file lies beside the temporary folder, not in it, so it has to be removed by hand.
  fs::remove(_dir.path().parent_path() / "outside-umb-test");
  EXPECT_TRUE(UploadManager::IsValidFileName("0123456789abcdef0123456789abcdef638400000000000000"));
  EXPECT_TRUE(UploadManager::IsValidFileName("0a1b2c3d4e5f60718293"));
}

TEST_F(UploadManagerLocal, FailedWriteIsReportedNotPassedOffAsTheName) {
  // A folder in the file's place: the rename cannot land, whoever runs the test.
  fs::create_directories(_dir.path() / "level1" / "inner");
  // An empty answer means failure; returning "level1" would tell the caller that the new text had
  // been stored.
  EXPECT_EQ(UploadManager::SaveToFile("level1", "new"), "");
  // A failed save must not make room for itself by deleting what stands in its place.
  EXPECT_TRUE(fs::is_directory(_dir.path() / "level1" / "inner"));
  for (const auto& e : fs::directory_iterator(_dir.path())) EXPECT_NE(e.path().filename().string().front(), '.');
}

class UploadManagerTransfer : public OnlineFixture {
 protected:
  // A fixture start that leaves no harness has no server to join, so the rest is skipped.
  void SetUp() override {
    OnlineFixture::SetUp();
    if (!harness) return;
    client.Join("author");
  }
  // Uploads a fresh level under a data-key name; returns that name.
  std::string UploadLevel(const std::string& text) {
    std::string key = NewFileName();
    EXPECT_EQ(UploadManager::SaveToFile(key, text), key);
    // -2 means no answer yet: -1 is the failure answer and 0 or more is a size, so neither could
    // mark the wait.
    std::int64_t size = -2;
    UploadManager::Instance().UploadFile(key, nullptr, [&](std::int64_t s) { size = s; });
    EXPECT_TRUE(RunUntil([&] { return size != -2; }));
    EXPECT_EQ(size, static_cast<std::int64_t>(text.size()));
    return key;
  }
  // Turns the callback into a return value. If no answer comes in time the expectation fails and
  // Failed is returned, so the empty optional is not read. With a null progress the fractions are
  // dropped.
  UploadManager::DownloadResult Download(const std::string& cloud, const std::string& local,
                                         std::vector<float>* progress = nullptr) {
    std::optional<UploadManager::DownloadResult> result;
    UploadManager::Instance().DownloadLevel(
        cloud, local, [progress](float f) { if (progress) progress->push_back(f); },
        [&](UploadManager::DownloadResult r) { result = r; });
    EXPECT_TRUE(RunUntil([&] { return result.has_value(); }));
    return result.value_or(UploadManager::DownloadResult::Failed);
  }
  // A leading dot marks a leftover. IsValidFileName refuses such names, so a properly saved level
  // cannot be taken for one.
  bool NoTemporaries() const {
    for (const auto& n : FolderNames())
      if (n.front() == '.') return false;
    return true;
  }
};

TEST_P(UploadManagerTransfer, UploadThenDownloadUnderTheOnlineIdReplacingTheOldCopy) {
  std::string first = ValidLevelText();
  std::string key = UploadLevel(first);
  std::vector<float> progress;
  // The upload already left a local file under key, so only a read under the separate id shows
  // that the download wrote something.
  EXPECT_EQ(Download(key, "0a1b2c3d4e5f60718293", &progress), UploadManager::DownloadResult::Ok);
  EXPECT_EQ(UploadManager::ReadFile("0a1b2c3d4e5f60718293"), first);
  ASSERT_FALSE(progress.empty());
  EXPECT_FLOAT_EQ(progress.back(), 1.0f);

  std::string second = ValidLevelText();
  ASSERT_EQ(UploadManager::SaveToFile(key, second), key);
  std::int64_t size = -2;
  // Uploaded by hand because UploadLevel would pick a new name, and this has to replace the file
  // already stored under key.
  UploadManager::Instance().UploadFile(key, nullptr, [&](std::int64_t s) { size = s; });
  ASSERT_TRUE(RunUntil([&] { return size != -2; }));
  EXPECT_EQ(Download(key, "0a1b2c3d4e5f60718293"), UploadManager::DownloadResult::Ok);
  EXPECT_EQ(UploadManager::ReadFile("0a1b2c3d4e5f60718293"), second);
  EXPECT_TRUE(NoTemporaries());
}

TEST_P(UploadManagerTransfer, UploadOfAFileNeverSavedFailsAtOnce) {
  std::int64_t size = 0;
  UploadManager::Instance().UploadFile("0123456789abcdef0123456789abcdef1", nullptr, [&](std::int64_t s) { size = s; });
  // No RunUntil before this: the callback has to run before UploadFile returns.
  EXPECT_EQ(size, -1);
  // Storing s - 1 turns the failure answer into -2, so the -1 left by the first call cannot pass
  // for a second answer.
  UploadManager::Instance().UploadFile("../escape", nullptr, [&](std::int64_t s) { size = s - 1; });
  EXPECT_EQ(size, -2);
}

TEST_P(UploadManagerTransfer, DamagedOrMissingFilesAreRefusedAndTheOldCopyStays) {
  std::string key = UploadLevel(ValidLevelText());
  ASSERT_EQ(UploadManager::SaveToFile("0a1b2c3d4e5f60718293", "kept copy"), "0a1b2c3d4e5f60718293");
  {
    // The row is changed directly in the store, since UploadLevel only puts good text there. This
    // must give Damaged, while the name never uploaded, tried next, must give Failed.
    auto db = harness->OpenStore();
    db->Transaction([&](SqlSession& s) {
      s.Exec("UPDATE files SET content = ? WHERE name = ?", {std::string("H4sIAAAAAAAAA0tMTQUAkKxEgAMAAAA="), key});
    });
  }
  EXPECT_EQ(Download(key, "0a1b2c3d4e5f60718293"), UploadManager::DownloadResult::Damaged);
  EXPECT_EQ(Download(NewFileName(), "0a1b2c3d4e5f60718293"), UploadManager::DownloadResult::Failed);
  EXPECT_EQ(UploadManager::ReadFile("0a1b2c3d4e5f60718293"), "kept copy");
  EXPECT_TRUE(NoTemporaries());
}

TEST_P(UploadManagerTransfer, CancelledDownloadWritesNothingAndAnswersOnce) {
  std::string key = UploadLevel(ValidLevelText());
  int answers = 0;
  // Starts as Ok so that Cancelled can only have come from the callback.
  UploadManager::DownloadResult result = UploadManager::DownloadResult::Ok;
  auto transfer = UploadManager::Instance().DownloadLevel(key, "0a1b2c3d4e5f60718293", nullptr,
                                                          [&](UploadManager::DownloadResult r) {
                                                            ++answers;
                                                            result = r;
                                                          });
  transfer->Cancel();
  // Checked before any frame has run: Cancel itself delivers the answer.
  EXPECT_EQ(answers, 1);
  EXPECT_EQ(result, UploadManager::DownloadResult::Cancelled);
  // The backend's own end still arrives; it must neither call back again nor leave a file.
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  // Gives an answer that waits for the frame loop its chance to show up before the count is
  // checked again.
  Frames(3);
  EXPECT_EQ(answers, 1);
  // Nothing was saved under this id before, so empty means that no file was written.
  EXPECT_EQ(UploadManager::ReadFile("0a1b2c3d4e5f60718293"), "");
  EXPECT_TRUE(NoTemporaries());
}

TEST_P(UploadManagerTransfer, LostServerLeavesTheOldCopyWhole) {
  std::string key = UploadLevel(ValidLevelText());
  ASSERT_EQ(UploadManager::SaveToFile("0a1b2c3d4e5f60718293", "kept copy"), "0a1b2c3d4e5f60718293");
  harness.reset();  // the server is gone: this client's connection is lost
  // The level was uploaded while the server still ran, so the failure is due to the lost
  // connection and not to an unknown name.
  EXPECT_EQ(Download(key, "0a1b2c3d4e5f60718293"), UploadManager::DownloadResult::Failed);
  EXPECT_EQ(UploadManager::ReadFile("0a1b2c3d4e5f60718293"), "kept copy");
  EXPECT_TRUE(NoTemporaries());
}

TEST_P(UploadManagerTransfer, TwoDownloadsOfOneIdInFlightBothLandWhole) {
  std::string text = ValidLevelText();
  std::string key = UploadLevel(text);
  int ok = 0;
  for (int i = 0; i < 2; ++i)
    UploadManager::Instance().DownloadLevel(key, "0a1b2c3d4e5f60718293", nullptr, [&](UploadManager::DownloadResult r) {
      // Adds 1 for Ok and 0 for anything else, so one failed download keeps the count below 2 and
      // the wait fails.
      ok += r == UploadManager::DownloadResult::Ok;
    });
  ASSERT_TRUE(RunUntil([&] { return ok == 2; }));
  // Both downloads carry the same text, so the result must be whole whichever lands last.
  EXPECT_EQ(UploadManager::ReadFile("0a1b2c3d4e5f60718293"), text);
  EXPECT_TRUE(NoTemporaries());
}

// Six tests over two stores make twelve cases.
INSTANTIATE_TEST_SUITE_P(Stores, UploadManagerTransfer, ::testing::Values("sqlite", "postgres"), StoreName);

/// Transfers from a server that stops part-way: the store behind it does not matter.
class UploadManagerCutOff : public OnlineFixture {
 protected:
  // The store is fixed because the downloaded bytes come from TrickleServer, not from the harness.
  std::string Mode() const override { return "sqlite"; }
};

TEST_P(UploadManagerCutOff, ConnectionLostMidDownloadKeepsTheOldCopyWhole) {
  ASSERT_EQ(UploadManager::SaveToFile("0a1b2c3d4e5f60718293", "kept copy"), "0a1b2c3d4e5f60718293");
  // Sends 8000 of 20000 bytes and closes: 8000 / 20000 = 0.4, the last progress expected below.
  TrickleServer cut(std::string(20000, 'x'), 8000, /*closeAfterSending=*/true);
  auto cutOff = MakeBackend(cut.Url(), harness->NewDir());
  UseInGame(cutOff.get(), nullptr);
  std::vector<float> progress;
  std::optional<UploadManager::DownloadResult> result;
  UploadManager::Instance().DownloadLevel(
      NewFileName(), "0a1b2c3d4e5f60718293", [&](float f) { progress.push_back(f); },
      [&](UploadManager::DownloadResult r) { result = r; });
  ASSERT_TRUE(RunUntil([&] { return result.has_value(); }));
  EXPECT_EQ(*result, UploadManager::DownloadResult::Failed);
  ASSERT_FALSE(progress.empty());  // part of the file did arrive
  EXPECT_NEAR(progress.back(), 0.4f, 0.05f);
  EXPECT_EQ(UploadManager::ReadFile("0a1b2c3d4e5f60718293"), "kept copy");
  for (const auto& n : FolderNames()) EXPECT_NE(n.front(), '.') << n;
  // Put back before cutOff is destroyed at the end of the test: the game holds it as a bare
  // pointer, and the fixture's tear-down is still to come.
  UseInGame(client.backend.get(), client.services.get());
}

INSTANTIATE_TEST_SUITE_P(Loopback, UploadManagerCutOff, ::testing::Values("sqlite"), StoreName);

}  // namespace
}  // namespace umb::test
