/*
 * Plays the cloud save and load through the calls the game makes and judges them by the notice
 * shown, the text of the progress store and the record on the server. A test usually fills the
 * cloud from one install with SavedBy, switches to a second install of the same player, and loads
 * there. Just one install runs at a time, so local values have to be read before the next Use.
 * Refused or failed loads are held against a StoreText snapshot taken beforehand, which also
 * covers the check values. Notices are dismissed between steps, because AwaitNotice would
 * otherwise return the one still open.
 */
#include <filesystem>
#include <functional>
#include <vector>

#include "cloud_fixture.h"
#include "services/cloud/cloud_compare_dialog.h"
#include "services/cloud/cloud_records.h"
#include "services/cloud/user_cloud_helper.h"
#include "platform/ui/button.h"
#include "services/game_center/sign_in_dialog.h"

namespace umb::test {
namespace {

using H = UserCloudHelper;
using U = UserDefault;

class CloudSaveTest : public CloudFixture {
 protected:
  /// A player with progress who saved it from a first install; the game runs as that install afterwards.
  CloudProfile& SavedBy(const std::string& name) {
    CloudProfile& a = NewPlayer(name);
    // Use opens this install's store, so it has to come before PlaySomeLevels, which writes into
    // whichever store is open.
    Use(a);
    PlaySomeLevels(0);
    H::doSaveLoadData(true);
    EXPECT_EQ(AwaitNotice(), H::kSyncDone);
    DismissNotice();
    return a;
  }
  // The path depends on the player and not on the install, so two installs signed in under one
  // name reach the same record.
  std::string RecordPath(CloudProfile& p) { return std::string(CloudRecords::kRootNode) + "/" + p.client.services->PlayerId(); }
  nlohmann::json StoredRecord(CloudProfile& p) {
    auto [ok, value] = p.client.GetJson(RecordPath(p));
    EXPECT_TRUE(ok);
    return value;
  }
};

TEST_P(CloudSaveTest, ASaveOnOneInstallLoadsOnAnotherWithEveryFieldEqual) {
  CloudProfile& a = SavedBy("ada");
  // Taken while the first install is still in use; after Use(b) the same call would read the other
  // store.
  UserData saved = Local();
  EXPECT_FALSE(U::getLastUpdateTime().empty()) << "a save keeps its time";
  EXPECT_EQ(services.syncs, 1) << "the once-per-run level sync follows the request";
  EXPECT_GE(services.menuRefreshes, 1);
  nlohmann::json record = StoredRecord(a);
  EXPECT_EQ(record["0"], U::getLastUpdateTime());
  EXPECT_EQ(record["3"].get<std::string>().size(), 32u);

  CloudProfile& b = SignedInAs("ada");
  Use(b);
  PlaySomeLevels(9);  // this install's own, different progress
  H::doSaveLoadData(false);
  EXPECT_EQ(AwaitNotice(), H::kSyncDone);
  EXPECT_EQ(Local().toDict(), saved.toDict());
  // Level 1 tells the two copies apart: seed 0 gives 12.25 and 37 orbs, while seed 9 had written
  // 21.25 and 46 here.
  EXPECT_EQ(U::getTimeByLevel(1), 12.25f);
  EXPECT_EQ(U::getOrbCount(), 37);
  EXPECT_TRUE(H::CanUndoLoad());
  // The counter belongs to the fixture and runs on across installs: one sync from the save, one
  // from this load.
  EXPECT_EQ(services.syncs, 2);
}

TEST_P(CloudSaveTest, AChangedRecordIsRefusedAndNothingChangesHere) {
  CloudProfile& a = SavedBy("bea");
  const nlohmann::json good = StoredRecord(a);
  struct Edit {
    const char* name;
    std::function<void(nlohmann::json&)> apply;
    std::string notice;  // what the player reads (prefix)
  };
  // The first two edits leave a record that still parses: substr(6) drops "12.25;" and "99.25;"
  // takes its place, so the list keeps its 100 entries. They end in the general failure notice.
  // The last two break the form of a field, and the notice then names the key and what is wrong
  // with it.
  const std::vector<Edit> edits = {
      {"one level time", [](auto& r) { r["100"] = "99.25;" + r["100"].template get<std::string>().substr(6); },
       H::kSyncFailed},
      {"the orbs", [](auto& r) { r["23"] = "9999"; }, H::kSyncFailed},
      {"a level time short", [](auto& r) { r["100"] = "1;2;3;"; },
       std::string(H::kCloudCopyRefused) + "key 100 (level times) has 3 entries, 100 expected"},
      {"a count in words", [](auto& r) { r["12"] = "lots"; },
       std::string(H::kCloudCopyRefused) + "key 12 (deaths) is not a number: \"lots\""},
  };
  CloudProfile& b = SignedInAs("bea");
  Use(b);
  PlaySomeLevels(4);
  const std::string before = StoreText();
  for (const auto& e : edits) {
    // Starts from the good record again, so one edit is tested at a time.
    nlohmann::json record = good;
    e.apply(record);
    ASSERT_TRUE(b.client.SetJson(RecordPath(b), record.dump())) << e.name;
    H::doSaveLoadData(false);
    EXPECT_EQ(AwaitNotice(), e.notice) << e.name;
    DismissNotice();
    EXPECT_EQ(StoreText(), before) << e.name;
    // A refused load must not offer an undo, since there is nothing to take back.
    EXPECT_FALSE(H::CanUndoLoad()) << e.name;
  }
}

TEST_P(CloudSaveTest, TheUndoPutsBackTheExactStoreUntilTheNextSave) {
  SavedBy("cid");
  CloudProfile& b = SignedInAs("cid");
  Use(b);
  PlaySomeLevels(6);
  // Entries that PlaySomeLevels does not write, so the undo has to restore more than the played
  // progress.
  U::SetString("plain_note", "kept as it is", false);
  U::SetEditorLevelVerify("somelevel", true);
  U::Flush();
  const std::string before = StoreText();

  H::doSaveLoadData(false);
  ASSERT_EQ(AwaitNotice(), H::kSyncDone);
  DismissNotice();
  // Makes sure the load changed something; otherwise the comparison after the undo would prove
  // nothing.
  ASSERT_NE(StoreText(), before);
  ASSERT_TRUE(H::CanUndoLoad());
  H::UndoLoad();
  EXPECT_EQ(AwaitNotice(), H::kUndoDone);
  DismissNotice();
  EXPECT_EQ(StoreText(), before);
  UserDefault::Close();  // and so it is on disk
  ASSERT_TRUE(UserDefault::OpenIn(b.folder.path()));
  EXPECT_EQ(StoreText(), before);
  // An undo can be used once: it is no longer offered after it has run.
  EXPECT_FALSE(H::CanUndoLoad());

  // A later save makes the backup of an earlier load stale.
  H::doSaveLoadData(false);
  ASSERT_EQ(AwaitNotice(), H::kSyncDone);
  DismissNotice();
  ASSERT_TRUE(H::CanUndoLoad());
  H::doSaveLoadData(true);
  ASSERT_EQ(AwaitNotice(), H::kSyncDone);
  EXPECT_FALSE(H::CanUndoLoad());
}

TEST_P(CloudSaveTest, ALoadThatCannotKeepItsBackupLoadsNothing) {
  SavedBy("dee");
  CloudProfile& b = SignedInAs("dee");
  Use(b);
  PlaySomeLevels(2);
  const std::string before = StoreText();
  // The backup's name taken by a folder: its write fails as on a full disk.
  std::filesystem::create_directory(b.folder.path() / std::string(ProgressBackup::kFileName));
  H::doSaveLoadData(false);
  std::string notice = AwaitNotice();
  // rfind from position 0 tests for a prefix, as the notice may go on with the reason.
  EXPECT_EQ(notice.rfind(H::kLoadNotApplied, 0), 0u) << notice;
  EXPECT_EQ(StoreText(), before);
}

TEST_P(CloudSaveTest, ALoadWhileSignedOutAsksToSignIn) {
  CloudProfile& p = NewInstall();
  Use(p);
  PlaySomeLevels(1);
  const std::string before = StoreText();
  H::doSaveLoadData(false);
  SignInDialog* signIn = nullptr;
  // The load does not fail at once when signed out. It opens the sign-in dialog, and cancelling
  // that leads to the login error.
  ASSERT_TRUE(RunUntil([&] { return (signIn = Top<SignInDialog>()) != nullptr; }));
  Frames(30);  // open
  TapElement(signIn->_cancelButton->gameObject());
  EXPECT_EQ(AwaitNotice(), H::kLoginError);
  EXPECT_EQ(StoreText(), before);
}

TEST_P(CloudSaveTest, WithoutTheServerThePlayerIsToldAndNothingChanges) {
  CloudProfile& a = NewPlayer("eve");
  Use(a);
  PlaySomeLevels(3);
  const std::string before = StoreText();
  // Comes after NewPlayer, which needs the harness to make the client and the account.
  harness.reset();  // the server is gone; the install stays signed in
  for (bool isSave : {false, true}) {
    H::doSaveLoadData(isSave);
    EXPECT_EQ(AwaitNotice(), H::kNoConnection) << isSave;
    DismissNotice();
    // With no cloud copy to compare, the callback must not run; the player gets the notice
    // instead.
    H::PrepareSaveLoad(isSave, [](const CloudPeek&) { ADD_FAILURE() << "nothing to confirm"; });
    EXPECT_EQ(AwaitNotice(), H::kNoConnection) << isSave;
    DismissNotice();
  }
  EXPECT_EQ(StoreText(), before);
  // PlaySomeLevels sets no save time, so an empty one shows that the failed save did not count as
  // done.
  EXPECT_TRUE(U::getLastUpdateTime().empty());
}

TEST_P(CloudSaveTest, TheConfirmationShowsBothCopiesAndMarksWhatWouldBeLost) {
  CloudProfile& a = SavedBy("fay");  // 23 levels done, 37 orbs in the cloud
  Use(a);
  // Changes the local store only. The record keeps the values of seed 0, which is what makes the
  // two columns differ.
  PlaySomeLevels(5);  // this device is further: 28 levels, 42 orbs
  std::optional<CloudPeek> peek;
  H::PrepareSaveLoad(false, [&](const CloudPeek& p) { peek = p; });
  ASSERT_TRUE(RunUntil([&] { return peek.has_value(); }));
  CloudCompareDialog* d = CloudCompareDialog::ShowDialog(*peek);
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(d->Message(), H::kLoadConfirm);
  using R = CloudCompareDialog;
  EXPECT_EQ(d->RowTexts(R::LevelsDone), (std::array<std::string, 2>{"28 / 100", "23 / 100"}));
  EXPECT_EQ(d->RowTexts(R::BestArea), (std::array<std::string, 2>{"ABADDON", "ABADDON"}));
  EXPECT_EQ(d->RowTexts(R::Orbs), (std::array<std::string, 2>{"42", "37"}));
  // Column 0 is this device and column 1 the cloud.
  EXPECT_EQ(d->RowTexts(R::Date)[1], CloudCopySummary::DateText(StoredRecord(a)["0"]));
  // A load replaces this device's copy: its higher values are what it would lose.
  EXPECT_TRUE(d->IsMarked(R::LevelsDone, 0));
  EXPECT_TRUE(d->IsMarked(R::Orbs, 0));
  // Equal values are not marked, and neither is the lower side: of 42 and 37 orbs only the 42
  // would be lost.
  EXPECT_FALSE(d->IsMarked(R::BestArea, 0));
  EXPECT_FALSE(d->IsMarked(R::Orbs, 1));
  EXPECT_TRUE(d->ShowsLossWarning());
  d->Hide();
  Frames(30);

  // A save from an install with nothing in the cloud yet: nothing to lose there.
  CloudProfile& g = NewPlayer("gus");
  Use(g);
  // Emptied so that the wait below ends on the new answer and not on the one from the first
  // comparison.
  peek.reset();
  H::PrepareSaveLoad(true, [&](const CloudPeek& p) { peek = p; });
  ASSERT_TRUE(RunUntil([&] { return peek.has_value(); }));
  d = CloudCompareDialog::ShowDialog(*peek);
  EXPECT_EQ(d->Message(), H::kSaveConfirm);
  EXPECT_EQ(d->RowTexts(R::Date)[1], "no copy yet");
  EXPECT_FALSE(d->ShowsLossWarning());
  d->Hide();
  Frames(30);

  // Loading where there is no cloud copy is not offered.
  peek.reset();
  H::PrepareSaveLoad(false, [&](const CloudPeek& p) { peek = p; });
  EXPECT_EQ(AwaitNotice(), H::kNoCloudCopy);
  EXPECT_FALSE(peek.has_value());
}

// Runs each test once per store. The name goes to MakeHarness through Mode(), and the fixture
// skips the test when no harness comes back.
INSTANTIATE_TEST_SUITE_P(Stores, CloudSaveTest, ::testing::Values("sqlite", "postgres"), StoreName);

}  // namespace
}  // namespace umb::test
