#include "backend_harness.h"
#include "editor/levels/editor_function_scene.h"
#include "editor/levels/level_share_flow.h"
#include "editor/levels/my_level_info_dialog.h"
#include "editor/levels/my_level_item_object.h"
#include "editor/levels/my_levels_controller.h"
#include "editor_fixture.h"
#include "online/auth_manager.h"
#include "online/completed_level_sync.h"
#include "online/function_manager.h"
#include "online/online_install.h"
#include "services/game_center/install_game_services.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"
#include "play/local_runs.h"
#include "server/level_validator.h"
#include "ui/dialogs/progress_dialog.h"

namespace umb::test {
namespace {

using nlohmann::json;

/// The level list and the hub against a real server on loopback, with a player's level verified and saved.
class SharingTest : public EditorFixture {
 protected:
  void SetUp() override {
    EditorFixture::SetUp();
    std::string skip;
    harness = MakeHarness("sqlite", &skip);
    ASSERT_TRUE(harness) << skip;
    client = harness->NewClient();
    UseInGame(client.backend.get(), client.services.get());
    GlobalDataManager::Instance().OnlineCacheLevels.clear();
    CompletedLevelSync::Reset();
    level = MyLevelModel::CreateNew();
    level.Name = "Crystal Cave";
    ASSERT_EQ(UploadManager::SaveToFile(level.DataKey, ValidLevelText()), level.DataKey);
    UserDefault::SetEditorLevelVerify(level.DataKey, true);
    KeepWinningRun();
    MyLevelModel::SaveList({level});
  }
  /// The winning test play of the saved level, as the editor keeps it (the verifier double trusts its claim).
  void KeepWinningRun() {
    LocalRuns::Enable(true);
    RecordedRun run;
    run.frames = 60;
    run.input = "10 down\n";
    std::string text = UploadManager::ReadFile(level.DataKey);
    ASSERT_TRUE(ValidateLevelText(text, DefaultLevelKeyText(), nullptr, &run.levelDigest));
    ASSERT_TRUE(LocalRuns::Offer(LocalRuns::KeyOf(LevelPlayType::Editor, -1, level.DataKey), run));
  }
  void TearDown() override {
    Engine::Instance().ResetWorld();
    MainThreadQueue::Instance().Drain();
    UseInGame(nullptr, nullptr);
    client = TestClient{};
    harness.reset();
    CompletedLevelSync::Reset();
    LocalRuns::Enable(false);
    EditorFixture::TearDown();
  }
  MyLevelsController* OpenList() {
    EXPECT_TRUE(Scenes::LoadImmediate(std::string(GameConfig::SCENE_EDIT_LEVEL_LIST)));
    if (!AudioManager::Instance()) AudioManager::CreateDefault();
    Frames(2);
    return FindObjectOfType<MyLevelsController>();
  }
  /// Frames (and the network) until `done`, at most ten seconds.
  static bool RunUntil(const std::function<bool()>& done) {
    auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!done()) {
      if (std::chrono::steady_clock::now() > end) return false;
      Frames(1);
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    return true;
  }
  template <class T> static T* Top() {
    DialogManager* dm = DialogManager::Instance();
    return dm ? dynamic_cast<T*>(dm->Top()) : nullptr;
  }
  /// Opens the level's info window and touches SHARE.
  void Share(MyLevelsController* list) {
    list->OnClickViewLevelAtIndex(0);
    Frames(30);
    auto* info = Top<MyLevelInfoDialog>();
    ASSERT_NE(info, nullptr);
    ASSERT_TRUE(info->_shareBtn->activeSelf());
    Tap(info->_shareBtn);
  }
  /// The notice the share ended with.
  std::string Notice() {
    ConfirmDialog* notice = nullptr;
    EXPECT_TRUE(RunUntil([&] { return (notice = Top<ConfirmDialog>()) != nullptr; }));
    return notice ? notice->Message() : std::string();
  }
  json ServerRecord(const std::string& id) {
    auto [ok, list] = client.Call("getLevelInfoInList", {{"levels", {id}}});
    return ok && list.size() == 1 ? list[0] : json();
  }


 public:  // for the table of refusals below
  /// The online managers and the game services on `backend`, the game services' own on `services`.
  static void UseInGame(Backend* backend, GameServices* services) {
    UseOnlineBackend(backend);
    InstallGameServices(backend, services);
  }
  std::filesystem::path LevelsFolder() const { return _dir.path() / "levels"; }

  std::unique_ptr<ServerHarness> harness;
  TestClient client;
  MyLevelModel level;
};

TEST_F(SharingTest, ASignedInPlayersShareUploadsRegistersAndKeepsTheOnlineId) {
  ASSERT_TRUE(client.CreateAccount("builder"));  // game services only: the share signs the backend in
  MyLevelsController* list = OpenList();
  Share(list);
  EXPECT_EQ(Notice(), LevelShareFlow::kSucceeded);
  EXPECT_TRUE(AuthManager::Instance().LoggedIn());
  const std::string id = list->_levels[0].OnlineLevelId;
  ASSERT_EQ(id.size(), 20u);
  EXPECT_EQ(MyLevelModel::LoadList()[0].OnlineLevelId, id);
  // Listed once the server has checked the winning run that went with it; that run opens the board.
  ASSERT_TRUE(client.WaitPublic(id));
  EXPECT_TRUE(RunUntil([&] { return list->Rows().at(0)->_onlineText->text == "ONLINE: public"; }));
  json rec = ServerRecord(id);
  EXPECT_EQ(rec["name"], "Crystal Cave");
  EXPECT_EQ(rec["user"], "builder");
  auto [boardOk, board] = client.Call("getLevelBoard", {{"level_id", id}});
  ASSERT_TRUE(boardOk);
  ASSERT_EQ(board["top"].size(), 1u);
  EXPECT_EQ(board["top"][0]["frames"], 60);
  const std::int64_t firstDate = rec["date"].get<std::int64_t>();
  EXPECT_EQ(Top<ProgressDialog>(), nullptr);

  // Shared again (a new version of the file, won again): the same online level, a later date once checked.
  ASSERT_EQ(UploadManager::SaveToFile(level.DataKey, ValidLevelText()), level.DataKey);
  KeepWinningRun();
  Top<ConfirmDialog>()->Hide();
  Frames(30);
  Share(list);
  EXPECT_EQ(Notice(), LevelShareFlow::kSucceeded);
  EXPECT_EQ(list->_levels[0].OnlineLevelId, id);
  EXPECT_TRUE(RunUntil([&] { return ServerRecord(id)["date"].get<std::int64_t>() > firstDate; }));
}

// The list tells the author what became of each shared copy: public, refused by the check (and why), hidden
// by reports (and why), still being checked.
TEST_F(SharingTest, TheListShowsWhatTheServerMadeOfEachShare) {
  ASSERT_TRUE(client.CreateAccount("author"));
  ASSERT_TRUE(client.SignInBackend());
  UserDefault::SetUserId(client.Uid());
  AuthManager::Instance().UpdateUserId();
  ASSERT_TRUE(RunUntil([] { return AuthManager::Instance().LoggedIn(); }));
  std::string open = client.ShareNewLevel("Open Door"), hidden = client.ShareNewLevel("Bad Name");
  ASSERT_FALSE(open.empty());
  ASSERT_FALSE(hidden.empty());
  for (const char* name : {"ravena", "rowan", "rufus"}) {
    TestClient reporter = harness->NewClient();
    reporter.Join(name);
    ASSERT_TRUE(reporter.Call("reportLevel", {{"level_id", hidden}, {"reason", "offensive_name"}}).first);
  }
  std::string file = NewFileName(), text = ValidLevelText();
  ASSERT_GT(client.Upload(file, text), 0);
  auto [ok, answer] = client.Call("shareLevel", {{"level_name", "Spiky"}, {"content", file}, {"user_name", "author"},
                                                 {"size", text.size()}, {"old_id", ""}, {"uid", client.Uid()},
                                                 {"frames", 60}, {"recording", "10 down\n# double: die\n"}});
  ASSERT_TRUE(ok);
  const std::string rejected = answer.get<std::string>();

  std::vector<MyLevelModel> levels = {level, MyLevelModel::CreateNew(), MyLevelModel::CreateNew(), MyLevelModel::CreateNew()};
  levels[1].OnlineLevelId = open;
  levels[2].OnlineLevelId = hidden;
  levels[3].OnlineLevelId = rejected;
  MyLevelModel::SaveList(levels);
  MyLevelsController* list = OpenList();
  ASSERT_NE(list, nullptr);
  auto line = [&](std::size_t i) { return std::string(list->Rows().at(i)->_onlineText->text); };
  ASSERT_TRUE(RunUntil([&] { return line(3) != "" && line(3) != "ONLINE: verifying..."; }));
  EXPECT_EQ(line(0), "") << "never shared";
  EXPECT_EQ(line(1), "ONLINE: public");
  EXPECT_EQ(line(2), "ONLINE: hidden: hidden after 3 reports (offensive name: 3)");
  EXPECT_EQ(line(3), "ONLINE: rejected: died at frame 30");
}

/// Shares that cannot happen, each from a level shared before under an id that must stay.
struct Refusal {
  const char* what;
  void (*arrange)(SharingTest& t);
  const char* notice;
};

void NotVerified(SharingTest& t) { UserDefault::SetEditorLevelVerify(t.level.DataKey, false); }
void NoWinningRun(SharingTest& t) {
  // Verified on another device (the flag came with the cloud copy) or before runs were kept.
  std::filesystem::remove(t.LevelsFolder() / ("run_" + LocalRuns::KeyOf(LevelPlayType::Editor, -1, t.level.DataKey) + ".json"));
}
void NoSignInPossible(SharingTest& t) { t.UseInGame(t.client.backend.get(), nullptr); }
void FileNeverSaved(SharingTest& t) {
  ASSERT_TRUE(t.client.CreateAccount("nofile"));
  std::filesystem::remove(t.LevelsFolder() / t.level.DataKey);
}
void RefusedByTheServer(SharingTest& t) {
  ASSERT_TRUE(t.client.CreateAccount("refused"));
  auto levels = MyLevelModel::LoadList();
  levels[0].Name = std::string(70, 'x');  // longer than any name the server takes
  MyLevelModel::SaveList(levels);
}

const Refusal kRefusals[] = {
    {"NotVerified", NotVerified, LevelShareFlow::kNotVerified},
    {"NoWinningRun", NoWinningRun, LevelShareFlow::kNotVerified},
    {"NoSignInPossible", NoSignInPossible, LevelShareFlow::kLoginFirst},
    {"FileNeverSaved", FileNeverSaved, LevelShareFlow::kFailed},
    {"RefusedByTheServer", RefusedByTheServer, LevelShareFlow::kFailed},
};

class SharingRefusal : public SharingTest, public ::testing::WithParamInterface<int> {};

TEST_P(SharingRefusal, SaysWhyAndKeepsTheRecordAsItWas) {
  const Refusal& c = kRefusals[GetParam()];
  auto levels = MyLevelModel::LoadList();
  levels[0].OnlineLevelId = "0a1b2c3d4e5f60718293";
  MyLevelModel::SaveList(levels);
  c.arrange(*this);
  MyLevelsController* list = OpenList();
  // The flow itself: the info window checks the verified flag first and would not let it start.
  LevelShareFlow::OnShareLevelAtIndex(list, 0);
  EXPECT_EQ(Notice(), c.notice);
  EXPECT_EQ(MyLevelModel::LoadList()[0].OnlineLevelId, "0a1b2c3d4e5f60718293");
  EXPECT_EQ(Top<ProgressDialog>(), nullptr);
  auto [ok, fresh] = client.Call("getNewReleaseLevels");
  EXPECT_TRUE(ok && fresh.empty());
}

INSTANTIATE_TEST_SUITE_P(Cases, SharingRefusal, ::testing::Range(0, 5),
                         [](const auto& info) { return std::string(kRefusals[info.param].what); });

TEST_F(SharingTest, CancelledUploadSharesNothingAndSaysNothing) {
  ASSERT_TRUE(client.CreateAccount("quitter"));
  ASSERT_TRUE(client.SignInBackend());
  UserDefault::SetUserId(client.Uid());
  AuthManager::Instance().UpdateUserId();
  ASSERT_TRUE(RunUntil([] { return AuthManager::Instance().LoggedIn(); }));
  MyLevelsController* list = OpenList();
  list->OnClickViewLevelAtIndex(0);
  Frames(30);
  Top<MyLevelInfoDialog>()->OnButtonShareTouched();
  // The share starts once the info window has gone; CANCEL comes before the upload's answer is read.
  ASSERT_TRUE(RunUntil([] { return GameObject::Find("ButtonCancel") != nullptr; }));
  // In the frame the upload started, before its answer is read (the window is still growing open).
  GameObject::Find("ButtonCancel")->GetComponent<Button>()->onClick.Invoke();
  Frames(40);
  EXPECT_EQ(Top<ConfirmDialog>(), nullptr);
  EXPECT_EQ(Top<ProgressDialog>(), nullptr);
  EXPECT_EQ(MyLevelModel::LoadList()[0].OnlineLevelId, "");
  auto [ok, fresh] = client.Call("getNewReleaseLevels");
  EXPECT_TRUE(ok && fresh.empty());
}

TEST_F(SharingTest, TheHubOpensEachOnlineListAndStartsTheSync) {
  const std::pair<const char*, LevelListType> buttons[] = {{"NewLevelsButton", LevelListType::TopNew},
                                                            {"TopLevelsButton", LevelListType::TopDownload},
                                                            {"DownloadedButton", LevelListType::MyDownloadLevels}};
  for (const auto& [name, type] : buttons) {
    SCOPED_TRACE(name);
    ASSERT_TRUE(Scenes::LoadImmediate(std::string(GameConfig::SCENE_EDITOR_FUNCTIONS)));
    if (!AudioManager::Instance()) AudioManager::CreateDefault();
    Frames(2);
    GameObject* button = Find(name);
    ASSERT_NE(button, nullptr);
    GlobalDataManager::Instance().LevelType = LevelListType::MyLevel;
    Tap(button);
    EXPECT_EQ(GlobalDataManager::Instance().LevelType, type);
  }
  // No stored identity: the hub's sync tried the silent sign-in, failed, and leaves the next visit free to try.
  EXPECT_FALSE(CompletedLevelSync::Synced());
  ASSERT_TRUE(client.CreateAccount("returning"));
  UserDefault::SetUserId(client.Uid());
  ASSERT_TRUE(Scenes::LoadImmediate(std::string(GameConfig::SCENE_EDITOR_FUNCTIONS)));
  Frames(2);
  EXPECT_TRUE(CompletedLevelSync::Synced());
  EXPECT_TRUE(RunUntil([] { return AuthManager::Instance().LoggedIn(); }));
}

}  // namespace
}  // namespace umb::test
