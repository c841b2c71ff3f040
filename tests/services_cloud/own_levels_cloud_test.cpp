/*
 * Checks that the player's own levels, meaning their list, files, verify flags and editor cameras,
 * go to the cloud and back together with the progress. The fixture swaps in cloud services that
 * offer a MyLevelsCloudCopy and connects a level file store, so the same save and load calls also
 * handle a second record under kLevelsRootNode. Progress and levels stand or fall together: if the
 * levels are damaged or too large, neither part is applied or stored. A level made by MakeLevel
 * becomes part of the list only once the test passes it to SaveList.
 */
#include <filesystem>
#include <functional>
#include <random>
#include <vector>

#include "cloud_fixture.h"
#include "editor/core/level_file_store.h"
#include "editor/core/upload_level_file_store.h"
#include "editor/levels/my_level_model.h"
#include "editor/levels/my_levels_cloud_copy.h"
#include "level/level_document_codec.h"
#include "services/cloud/cloud_records.h"
#include "services/cloud/user_cloud_helper.h"

namespace umb::test {
namespace {

using H = UserCloudHelper;
using U = UserDefault;
using nlohmann::json;

/// The cloud save with the player's own levels travelling along, as the game connects it.
class WithOwnLevels : public CountingCloudServices {
 public:
  // Hands out a pointer to the member, so this object has to outlive the installed cloud save; the
  // fixture holds it for that reason.
  OwnLevelsCopy* OwnLevels() override { return &copy; }
  MyLevelsCloudCopy copy;
};

class OwnLevelsCloudTest : public CloudFixture {
 protected:
  void SetUp() override {
    CloudFixture::SetUp();
    // The skip in the base SetUp returns from that function only, so a missing harness has to be
    // checked for again here.
    if (!harness) return;
    // Replaces the services the base class installed. The inherited sync and refresh counters
    // therefore stay at zero in these tests.
    InstallCloudSave(&_withLevels, nullptr);
    LevelFileStore::Connect(std::make_shared<UploadLevelFileStore>());
  }
  void TearDown() override {
    // Also runs after a skipped SetUp; disconnecting is then all that happens, as the base
    // TearDown returns early.
    LevelFileStore::Connect(nullptr);
    CloudFixture::TearDown();
  }
  /// A level of the list with a file of its own (or none), verified or not.
  static MyLevelModel MakeLevel(const std::string& name, bool withFile, bool verified) {
    MyLevelModel m = MyLevelModel::CreateNew();
    m.Name = name;
    if (withFile) {
      EXPECT_TRUE(LevelFileStore::SaveLevel(m.DataKey, ValidLevelText()));
    }
    // The flag goes into the progress store that is open now, so Use has to be called before a
    // level is made.
    U::SetEditorLevelVerify(m.DataKey, verified);
    return m;
  }
  static std::vector<std::string> Names() {
    std::vector<std::string> out;
    for (const auto& m : MyLevelModel::LoadList()) out.push_back(m.Name);
    return out;
  }
  static bool HasFile(const std::string& key) { return LevelFileStore::Get()->Read(key).has_value(); }
  void Save() {
    H::doSaveLoadData(true);
    // A failed assertion leaves this helper only, and the calling test goes on.
    ASSERT_EQ(AwaitNotice(), H::kSyncDone);
    DismissNotice();
  }

  WithOwnLevels _withLevels;
};

TEST_P(OwnLevelsCloudTest, OwnLevelsTravelWithTheCopyAndALoadKeepsTheLevelsOnlyHere) {
  CloudProfile& a = NewPlayer("hal");
  Use(a);
  MyLevelModel drawn = MakeLevel("Drawn on A", true, true);
  MyLevelModel empty = MakeLevel("Never saved", false, false);
  MyLevelModel::SaveList({drawn, empty});
  // An editor camera entry keyed by the level, to see that it travels along with the level it
  // belongs to.
  U::SetString(U::KEY_EDITOR_CAMERA, json{{drawn.DataKey, {1.5, -2, 7}}}.dump(), false);
  const std::string drawnText = *LevelFileStore::Get()->Read(drawn.DataKey);
  Save();

  CloudProfile& b = SignedInAs("hal");
  Use(b);
  MyLevelModel mine = MakeLevel("Only on B", true, false);
  MyLevelModel::SaveList({mine});
  const std::string before = StoreText();
  std::optional<CloudPeek> peek;
  H::PrepareSaveLoad(false, [&](const CloudPeek& p) { peek = p; });
  ASSERT_TRUE(RunUntil([&] { return peek.has_value(); }));
  EXPECT_EQ(peek->local.ownLevels, 1);
  // Both levels count, although one of them has no file.
  EXPECT_EQ(peek->cloud.ownLevels, 2);

  H::doSaveLoadData(false);
  ASSERT_EQ(AwaitNotice(), H::kSyncDone);
  DismissNotice();
  // Progress is replaced by a load, but the level lists are merged: the cloud's levels come first
  // in their own order, then the one known only here.
  EXPECT_EQ(Names(), (std::vector<std::string>{"Drawn on A", "Never saved", "Only on B"}));
  EXPECT_EQ(LevelFileStore::Get()->Read(drawn.DataKey).value_or(""), drawnText);
  // A level without a file arrives without one; the load must not make up an empty file for it.
  EXPECT_FALSE(HasFile(empty.DataKey));
  EXPECT_TRUE(HasFile(mine.DataKey));
  EXPECT_TRUE(U::IsEditorLevelVerify(drawn.DataKey));
  EXPECT_FALSE(U::IsEditorLevelVerify(empty.DataKey));
  EXPECT_EQ(json::parse(U::GetString(U::KEY_EDITOR_CAMERA, "{}", false))[drawn.DataKey], json({1.5, -2, 7}));

  // The undo takes the list, the flags and the files back as they were.
  H::UndoLoad();
  ASSERT_EQ(AwaitNotice(), H::kUndoDone);
  EXPECT_EQ(StoreText(), before);
  EXPECT_EQ(Names(), (std::vector<std::string>{"Only on B"}));
  // The undo also deletes the file the load brought in, since putting back the list alone would
  // leave it behind.
  EXPECT_FALSE(HasFile(drawn.DataKey));
  EXPECT_TRUE(HasFile(mine.DataKey));
}

TEST_P(OwnLevelsCloudTest, ADamagedLevelRecordRefusesTheWholeLoad) {
  CloudProfile& a = NewPlayer("ida");
  Use(a);
  PlaySomeLevels(0);
  MyLevelModel level = MakeLevel("Cave", true, true);
  MyLevelModel::SaveList({level});
  Save();
  auto [ok, good] = a.client.GetJson(std::string(CloudRecords::kLevelsRootNode) + "/" + a.client.services->PlayerId());
  ASSERT_TRUE(ok);
  // The edits below rely on exactly one level with one file.
  ASSERT_EQ(good["files"].size(), 1u);

  struct Edit {
    const char* name;
    std::function<void(json&)> apply;
    const char* reason;
  };
  // The record holds a "levels" list with a key per level, and "files" from key to text. Renaming
  // the key in the second edit also leaves the file without a level, yet the notice names the bad
  // key; without a list, the missing list is reported rather than the orphaned file.
  const std::vector<Edit> edits = {
      {"a damaged file", [&](json& r) { r["files"][level.DataKey] = "not a level"; }, "is damaged"},
      {"a key naming another file", [](json& r) { r["levels"][0]["key"] = "progress.sqlite"; }, "is not a level key"},
      {"a file of no level", [](json& r) { r["files"]["0123456789abcdef0123456789abcdef1"] = "x"; }, "belongs to no level"},
      {"no list", [](json& r) { r.erase("levels"); }, "holds no list of levels"},
  };
  CloudProfile& b = SignedInAs("ida");
  Use(b);
  MyLevelModel::SaveList({MakeLevel("Mine", true, false)});
  const std::string before = StoreText();
  for (const auto& e : edits) {
    json record = good;
    e.apply(record);
    ASSERT_TRUE(b.client.SetJson(std::string(CloudRecords::kLevelsRootNode) + "/" + b.client.services->PlayerId(),
                                 record.dump()))
        << e.name;
    H::doSaveLoadData(false);
    std::string notice = AwaitNotice();
    EXPECT_EQ(notice.rfind(std::string(H::kCloudCopyRefused) + "its own levels are damaged: ", 0), 0u) << notice;
    EXPECT_NE(notice.find(e.reason), std::string::npos) << e.name << ": " << notice;
    DismissNotice();
    // The progress record is intact in each of these cases, so an unchanged store shows that it
    // was not loaded on its own.
    EXPECT_EQ(StoreText(), before) << e.name;
    EXPECT_FALSE(std::filesystem::exists(b.folder.path() / level.DataKey)) << e.name;
  }
}

// A level whose file alone is larger than the server keeps of a cloud copy: random digits the packing cannot
// shrink, in a member the level ignores.
std::string OversizedLevelText(std::size_t bytes) {
  // The fixed seed gives the same text on each run.
  std::mt19937 rng(11);
  // A random hex digit carries four bits, so two digits are needed per byte that must survive
  // packing: for 1000 bytes, 2000 digits.
  std::string noise(bytes * 2, '0');
  for (char& c : noise) c = "0123456789abcdef"[rng() % 16];
  OrderedJson map;
  map["objects"] = OrderedJson::array({{{"type", 6}, {"index", 0}, {"scale", {1, 1}}, {"rot", 0}, {"tile", {1, 1}},
                                         {"tid", 10001}, {"size", {1, 1}}, {"auto_rot", false}, {"can_move", false}}});
  map["tilemaps"] = OrderedJson::array({{{"x0", 0}, {"x1", 1}, {"y0", 0}, {"y1", 0}, {"data", "_00000001"}}});
  map["bg"] = 0;
  map["sub_bg"] = OrderedJson::array();
  map["nonce"] = noise;
  return LevelDocumentCodec::Encode(map);
}

// The server answers but will not take the own levels: the player is told so, and the progress the server
// would have taken is not written either, so the cloud keeps the last whole copy.
TEST_P(OwnLevelsCloudTest, LevelsTooLargeForTheServerSaveNothing) {
  CloudProfile& a = NewPlayer("kim");
  Use(a);
  PlaySomeLevels(0);
  MyLevelModel small = MakeLevel("Small", true, false);
  MyLevelModel::SaveList({small});
  Save();
  const std::string id = a.client.services->PlayerId();
  const std::string progressPath = std::string(CloudRecords::kRootNode) + "/" + id;
  const std::string levelsPath = std::string(CloudRecords::kLevelsRootNode) + "/" + id;
  // Each result pairs the success flag with the value, so the later comparisons also notice a
  // record that can no longer be read.
  const auto progressBefore = a.client.GetJson(progressPath), levelsBefore = a.client.GetJson(levelsPath);
  ASSERT_TRUE(progressBefore.first && levelsBefore.first);
  const std::string stampBefore = U::getLastUpdateTime();

  MyLevelModel huge = MyLevelModel::CreateNew();
  huge.Name = "Huge";
  const std::string text = OversizedLevelText(ServerSettings{}.maxCloudCopyBytes);
  // Guards the premise: if the packed text fitted the limit, the save would have no reason to be
  // refused.
  ASSERT_GT(text.size(), ServerSettings{}.maxCloudCopyBytes);
  ASSERT_TRUE(LevelFileStore::SaveLevel(huge.DataKey, text));
  MyLevelModel::SaveList({small, huge});
  // Makes the progress differ from the stored record. Without this, a progress record written by
  // mistake could look the same as the old one.
  U::setOrbCount(990);
  U::Flush();
  H::doSaveLoadData(true);
  EXPECT_EQ(AwaitNotice(), H::kLevelsRefused);
  DismissNotice();
  EXPECT_TRUE(Logged("Cloud: the own-level record was not stored"));
  EXPECT_EQ(a.client.GetJson(progressPath), progressBefore) << "the progress record is the one saved before";
  EXPECT_EQ(a.client.GetJson(levelsPath), levelsBefore);
  EXPECT_EQ(U::getLastUpdateTime(), stampBefore) << "this device does not count as saved";
}

INSTANTIATE_TEST_SUITE_P(Stores, OwnLevelsCloudTest, ::testing::Values("sqlite", "postgres"), StoreName);

}  // namespace
}  // namespace umb::test
