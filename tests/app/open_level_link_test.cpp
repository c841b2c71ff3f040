// The game binary started with a level link against the real server on loopback.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "level/level_document_codec.h"
#include "level/sample_level.h"
#include "persistence/user_default.h"
#include "server/umb_server.h"
#include "support/artefacts.h"

namespace umb {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

class OpenLevelLink : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() / ("umb_open_level_" + std::to_string(::getpid()) + "_" +
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    fs::create_directories(dir / "profile");
    ServerSettings s;
    s.port = 0;
    s.dbUrl = "sqlite:" + (dir / "server.sqlite").string();
    s.pbkdf2Iterations = 1000;
    s.logRequests = false;
    s.verifierPath = UMB_VERIFIER_DOUBLE;  // a share is listed once checked: the double sees every run win
    server = std::make_unique<UmbServer>(s);
    server->Start();
  }
  void TearDown() override {
    server.reset();
    fs::remove_all(dir);
  }

  std::string Share(const std::string& name) {
    ServerCore& core = server->Core();
    Player author = core.Identity().CreateAccount("author", "password1").player;
    std::string text = LevelDocumentCodec::Encode(MapDocumentToJson(test::SampleLevel()));
    std::string file = "0123456789abcdef0123456789abcdef1766451200";
    core.Storage().Put(file, text, author);
    json data = {{"level_name", name}, {"content", file}, {"user_name", "Ada"}, {"size", text.size()},
                 {"old_id", ""},       {"uid", author.uid},  {"frames", 60}, {"recording", "10 down\n"}};
    std::string id = core.Functions().Call("shareLevel", data, author).get<std::string>();
    for (int i = 0; i < 500 && Record(id).is_null(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(20));
    return id;
  }
  json Record(const std::string& id) {
    json r = server->Core().Functions().Call("getLevelInfoInList", json{{"levels", json::array({id})}}, std::nullopt);
    return r.empty() ? json() : r[0];
  }

  /// Exit code of the game run headless against the server; its output goes to a file in the test folder.
  int Run(const std::string& args) {
    std::string cmd = std::string(UMB_GAME_BINARY) + " --headless --data-dir " + (dir / "profile").string() +
                      " --server " + server->Url() + " " + args + " > " + (dir / "out.txt").string() + " 2>&1";
    int status = std::system(cmd.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  std::string Output() {
    std::ifstream in(dir / "out.txt");
    return {std::istreambuf_iterator<char>(in), {}};
  }
  bool KeptFile(const std::string& id) {
    for (const auto& e : fs::recursive_directory_iterator(dir / "profile"))
      if (e.path().filename() == id) return true;
    return false;
  }

  fs::path dir;
  std::unique_ptr<UmbServer> server;
};

TEST_F(OpenLevelLink, ALinkDownloadsTheLevelAndShowsItsInfo) {
  std::string id = Share("Linked Cave");
  ASSERT_FALSE(Record(id).is_null()) << "the share was never listed";
  std::string shot = test::ArtefactPath("open-level-link.png");
  // Frames keep the clock's pace, so a busy machine still gives the transfer its seconds.
  ASSERT_EQ(Run("--realtime --frames 360 --screenshot 350:" + shot + " umbrafen://level/" + id), 0) << Output();
  std::string out = Output();
  EXPECT_NE(out.find("Level link: opening " + id), std::string::npos) << out;
  EXPECT_NE(out.find("Level link: info of " + id), std::string::npos) << out;
  EXPECT_TRUE(KeptFile(id));
  EXPECT_TRUE(fs::exists(shot));
  // The copy is kept as a download from the browser is: current for the record's date.
  ASSERT_TRUE(UserDefault::OpenIn(dir / "profile"));
  EXPECT_TRUE(UserDefault::IsDownloadOnlineLevel(id, Record(id).at("date").get<std::int64_t>())) << out;
  UserDefault::Close();

  // A second start finds the copy current and shows the info without a new download.
  ASSERT_EQ(Run("--realtime --frames 240 --open-level " + id), 0) << Output();
  EXPECT_NE(Output().find("Level link: info of " + id), std::string::npos);
}

TEST_F(OpenLevelLink, AnUnknownLevelSaysSo) {
  ASSERT_EQ(Run("--realtime --frames 240 --open-level 0123456789abcdef0123"), 0) << Output();
  EXPECT_NE(Output().find("Level link: no level 0123456789abcdef0123"), std::string::npos) << Output();
  EXPECT_FALSE(KeptFile("0123456789abcdef0123"));
}

}  // namespace
}  // namespace umb
