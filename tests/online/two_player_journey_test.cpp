// Two players, two game binaries, one umbrafen-server: A builds a level, wins it in test play, names it and
// shares it; B finds it under NEW LEVELS, downloads it, wins it, likes it and votes its difficulty; A sees the
// counts. Every step goes through the real screens with scripted input, the games paced to the clock.
#if defined(UMB_GAME_BINARY) && defined(UMB_SERVER_BIN)
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <set>
#include <string>
#include <thread>

#include "backend_harness.h"
#include "editor/levels/my_level_model.h"
#include "persistence/user_default.h"
#include "platform/backend/make_backend.h"
#include "platform_files/temp_dir.h"
#include "server/sql_database.h"

extern char** environ;

namespace umb::test {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

/// umbrafen-server as a process of its own on a free loopback port, over SQLite in `dir`.
class ServerProcess {
 public:
  explicit ServerProcess(const fs::path& dir) {
    _port = FreeLoopbackPort();
    std::vector<std::string> args = {UMB_SERVER_BIN, "--listen", "127.0.0.1:" + std::to_string(_port), "--db",
                                     "sqlite:" + (dir / "store.sqlite").string(), "--pbkdf2-iterations", "1000",
                                     "--quiet"};
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawn(&pid, UMB_SERVER_BIN, nullptr, nullptr, argv.data(), environ) == 0) _pid = pid;
  }
  ~ServerProcess() {
    if (_pid <= 0) return;
    ::kill(_pid, SIGTERM);
    int status = 0;
    ::waitpid(_pid, &status, 0);
  }
  std::string Url() const { return "http://127.0.0.1:" + std::to_string(_port); }

 private:
  static int FreeLoopbackPort() {
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
    socklen_t n = sizeof a;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &n);
    ::close(fd);
    return ntohs(a.sin_port);
  }
  pid_t _pid = -1;
  int _port = 0;
};

/// Screen points at one window size (a canvas 720 units high, centred).
struct Layout {
  int w = 1280;
  std::string Name() const { return std::to_string(w) + "x720"; }
  static std::string P(float x, float y) {
    return std::to_string(static_cast<int>(x)) + " " + std::to_string(static_cast<int>(y));
  }
  /// `x` from the centre, `y` from the top.
  std::string At(float x, float y) const { return P(w / 2.0f + x, y); }
  std::string Right(float fromRight, float y) const { return P(w - fromRight, y); }
  /// A point of a window (dialogs scale with the screen's width and height alike): `x`, `y` (up) from its centre.
  std::string Dlg(float x, float y) const {
    float s = std::sqrt(w / 1280.0f);
    return P(w / 2.0f + s * x, 360 - s * y);
  }
  /// The centre of an editor cell at the editor's first zoom with the camera at the origin.
  std::string Cell(int x, int y) const {
    float wx = 0.64f * x + 0.32f, wy = 0.64f * y + 0.32f;
    return P(w / 2.0f + 90 * wx, 360 - 90 * wy);
  }
  std::string Tab(int i) const { return P(w / 2.0f - 84 - 320 + 640.0f / 7 * (i + 0.5f), 554); }
  std::string Item(int i, int n) const { return P(w / 2.0f - 84 + (i - (n - 1) / 2.0f) * 122, 648); }
};

/// A frame-numbered input script as the game reads it, with the screenshots taken along the way.
class Script {
 public:
  int f = 30;
  Script& Click(const std::string& at, int wait) { return Line("click " + at, wait); }
  Script& Down(const std::string& at, int wait) { return Line("down " + at, wait); }
  Script& Move(const std::string& at, int wait) { return Line("move " + at, wait); }
  Script& Up(int wait) { return Line("up", wait); }
  Script& Key(const std::string& name, int wait) { return Line("key " + name, wait); }
  Script& Type(const std::string& text, int wait) { return Line("text " + text, wait); }
  Script& Wait(int frames) {
    f += frames;
    return *this;
  }
  /// A picture of this frame, named in order.
  Script& Shot(const std::string& name) {
    _shots.push_back({f, name});
    return *this;
  }
  std::string Text() const { return _s.str(); }
  const std::vector<std::pair<int, std::string>>& Shots() const { return _shots; }

 private:
  Script& Line(const std::string& action, int wait) {
    _s << f << " " << action << "\n";
    f += wait;
    return *this;
  }
  std::ostringstream _s;
  std::vector<std::pair<int, std::string>> _shots;
};

class TwoPlayerJourney : public ::testing::TestWithParam<int> {
 protected:
  void SetUp() override {
    L.w = GetParam();
    std::string test = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    shots = fs::path(UMB_ONLINE_SHOTS) / L.Name() / test.substr(0, test.find('/'));
    fs::remove_all(shots);
    fs::create_directories(shots);
    server = std::make_unique<ServerProcess>(_dir.path());
    // The test's own view of the server: a client with no player.
    watcher.backend = MakeBackend(server->Url(), (_dir.path() / "watcher").string());
    bool up = false;
    for (int i = 0; i < 250 && !up; ++i) {
      up = watcher.Call("getNewReleaseLevels").first;
      if (!up) std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    ASSERT_TRUE(up) << "umbrafen-server did not answer";
  }
  void TearDown() override {
    watcher = TestClient{};
    server.reset();
  }
  /// A profile whose player has done the first twenty levels: the editor is open.
  fs::path Profile(const std::string& name) {
    fs::path p = _dir.path() / name;
    fs::create_directories(p);
    EXPECT_TRUE(UserDefault::OpenIn(p));
    for (int level = 1; level <= 20; ++level) UserDefault::setTimeByLevel(level, 12.5f);
    UserDefault::setCurrentLevel(20);
    UserDefault::Close();
    return p;
  }
  /// Runs the game on `profile` with `script` (against the embedded server when `embedded`); its exit code.
  int Run(const fs::path& profile, const std::string& who, const Script& s, bool embedded = false) {
    fs::path input = _dir.path() / (who + ".input");
    std::ofstream(input) << s.Text();
    std::ofstream(shots / (who + "-script.txt")) << s.Text();
    std::string shotArgs;
    for (const auto& [frame, name] : s.Shots())
      shotArgs += " --screenshot " + std::to_string(frame) + ":" + (shots / (name + ".png")).string();
    std::string cmd = std::string(UMB_GAME_BINARY) + " --headless --realtime --size " + L.Name() + " --data-dir " +
                      profile.string() + (embedded ? std::string() : " --server " + server->Url()) + " --input " +
                      input.string() + " --frames " +
                      std::to_string(s.f + 10) + shotArgs + " > " + (_dir.path() / (who + ".out")).string() + " 2>&1";
    int status = std::system(cmd.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  std::string Output(const std::string& who) const {
    std::ifstream in(_dir.path() / (who + ".out"));
    return {std::istreambuf_iterator<char>(in), {}};
  }
  json Board(const std::string& id) {
    auto [ok, board] = watcher.Call("getLevelBoard", {{"level_id", id}});
    return ok ? board : json{{"top", json::array()}};
  }
  json ServerRecord(const std::string& id) {
    auto [ok, list] = watcher.Call("getLevelInfoInList", {{"levels", {id}}});
    return ok && list.size() == 1 ? list[0] : json();
  }

  TempDir _dir;
  Layout L;
  fs::path shots;
  std::unique_ptr<ServerProcess> server;
  TestClient watcher;
};

// The author's run: build, win, name and share. The editor's own journey checks the building in detail.
Script AuthorBuildsAndShares(const Layout& L) {
  Script s;
  s.Click(L.At(0, 582), 90).Shot("a01-hub");  // main menu: EDITOR
  s.Click(L.At(0, 340), 90);                   // hub: MY LEVELS
  s.Click(L.At(0, 650), 40);                   // CREATE
  s.Click(L.At(270, 194), 50);                 // the new row's VIEW
  s.Click(L.Dlg(-205, -110), 150);             // the info window's EDIT
  // A floor of ten walls in one stroke, the start at its left end, the goal at its right.
  s.Click(L.Tab(2), 10).Click(L.Item(0, 3), 10);
  s.Down(L.Cell(-6, -2), 70);
  for (int x = -5; x <= 3; ++x) s.Move(L.Cell(x, -2), 3);
  s.Up(10);
  s.Click(L.Tab(5), 10).Click(L.Item(0, 5), 5).Click(L.Cell(-5, -1), 10);
  s.Click(L.Item(1, 5), 5).Click(L.Cell(2, -1), 10).Shot("a02-editor");
  s.Click(L.Right(196, 36), 20);  // SAVE
  s.Click(L.Right(70, 36), 60);   // PLAY
  s.Click(L.At(0, 300), 30);      // the first touch skips the camera's start pan
  s.Down(L.At(0, 300), 150);      // hold: run right to the goal
  s.Up(150).Shot("a03-won");
  s.Click(L.Dlg(0, -175), 150);     // the win window's EDIT
  s.Click("40 36", 40);             // settings
  s.Click(L.Dlg(128, -86), 120).Shot("a04-my-levels");  // EXIT
  s.Click(L.At(270, 194), 50);      // VIEW
  s.Click(L.Dlg(196, 124), 10);     // RENAME: the name field takes the keys
  s.Type("Crystal Cave", 5).Key("return", 20).Shot("a05-named");
  s.Click(L.Dlg(0, -110), 60).Shot("a06-sign-in");  // SHARE: not signed in, so the sign-in window
  s.Click(L.Dlg(105, 136), 10);                     // "New player"
  s.Click(L.Dlg(0, 46), 5).Type("alice", 5);
  s.Click(L.Dlg(0, -42), 5).Type("password1", 5).Key("return", 180).Shot("a07-shared");
  s.Click(L.Dlg(0, -110), 60).Shot("a08-after-share");  // the notice's OK
  return s;
}

// The other player's run: signs in (from the leaderboard), finds the level under NEW LEVELS, downloads and wins
// it, then likes it and votes it hard.
Script PlayerDownloadsWinsLikesAndVotes(const Layout& L, bool signIn = true) {
  Script s;
  if (signIn) {
    s.Click(L.At(-132, 490), 90);                        // main menu: STATS
    s.Click(L.At(-170, 660), 60).Shot("b01-sign-in");    // LEADERBOARD: not signed in, so the sign-in window
    s.Click(L.Dlg(105, 136), 10);                        // "New player"
    s.Click(L.Dlg(0, 46), 5).Type("bob", 5);
    s.Click(L.Dlg(0, -42), 5).Type("password1", 5).Key("return", 180).Shot("b02-leaderboard");
    s.Click(L.Dlg(370, 290), 40);                        // close the board
    s.Click("101 97", 90);                               // BACK to the menu
  }
  s.Click(L.At(0, 582), 120).Shot("b03-hub");          // EDITOR: the hub signs the backend in silently
  s.Click(L.At(-134, 448), 150).Shot("b04-new-levels");  // NEW LEVELS
  s.Click(L.Right(129, 175), 60).Shot("b05-info");     // the row's VIEW
  s.Click(L.Dlg(0, -200), 3).Shot("b06-downloading");  // PLAY: downloaded with a progress window, then played
  s.Wait(180);
  s.Click(L.At(0, 300), 30);                           // the first touch skips the camera's start pan
  s.Down(L.At(0, 300), 150);                           // hold: run right to the goal
  s.Up(150).Shot("b07-won");
  s.Click(L.Dlg(200, -175), 150).Shot("b08-list-again");  // the win window's MENU: back to the list
  s.Click(L.Right(129, 175), 60).Shot("b09-info-finished");  // the row, now with PLAY
  s.Click(L.Dlg(130, 48), 40).Shot("b10-liked");       // LIKE
  s.Click(L.Dlg(130, -80), 60).Shot("b11-vote");       // DIFFICULTY
  s.Click(L.Dlg(200, -40), 90).Shot("b12-voted");      // HARD
  return s;
}

// The author again: the hub, and the level's counts under NEW LEVELS.
Script AuthorLooks(const Layout& L) {
  Script s;
  s.Click(L.At(0, 582), 120).Shot("c01-hub");          // main menu: EDITOR
  s.Click(L.At(-134, 448), 150).Shot("c02-new-levels");  // NEW LEVELS
  s.Click(L.Right(129, 175), 60).Shot("c03-info");     // the row's VIEW
  return s;
}

TEST_P(TwoPlayerJourney, AuthorSharesPlayerWinsLikesAndVotesAuthorSeesIt) {
  fs::path a = Profile("a");
  Script authoring = AuthorBuildsAndShares(L);
  ASSERT_EQ(Run(a, "a", authoring), 0) << Output("a");

  ASSERT_TRUE(UserDefault::OpenIn(a));
  std::vector<MyLevelModel> mine = MyLevelModel::LoadList();
  ASSERT_EQ(mine.size(), 1u) << Output("a");
  EXPECT_EQ(mine[0].Name, "Crystal Cave");
  EXPECT_TRUE(UserDefault::IsEditorLevelVerify(mine[0].DataKey));
  const std::string id = mine[0].OnlineLevelId;
  UserDefault::Close();
  ASSERT_EQ(id.size(), 20u) << Output("a");
  // Listed once the server's own check has replayed A's winning test play, which opens the level's board.
  json shared = ServerRecord(id);
  for (int i = 0; i < 1000 && shared.is_null(); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    shared = ServerRecord(id);
  }
  ASSERT_TRUE(shared.is_object()) << "the share never became public\n" << Output("a");
  json board = Board(id);
  ASSERT_EQ(board["top"].size(), 1u) << board.dump();
  EXPECT_EQ(board["top"][0]["name"], "alice");
  const std::int64_t authorFrames = board["top"][0]["frames"].get<std::int64_t>();
  EXPECT_GT(authorFrames, 0);
  EXPECT_EQ(shared["name"], "Crystal Cave");
  EXPECT_EQ(shared["user"], "alice");
  EXPECT_EQ(shared["download"], 0);

  fs::path b = Profile("b");
  ASSERT_EQ(Run(b, "b", PlayerDownloadsWinsLikesAndVotes(L)), 0) << Output("b");
  json counted = ServerRecord(id);
  EXPECT_EQ(counted["download"], 1) << counted.dump();
  EXPECT_EQ(counted["like"], 1);
  EXPECT_EQ(counted["dislike"], 0);
  EXPECT_EQ(counted["diff_count"], 1);
  EXPECT_DOUBLE_EQ(counted["diff"].get<double>(), 3.0);
  EXPECT_EQ(counted["play"], 1) << "the completion";
  // B's winning run went with the completion and is on the board once the server has replayed it.
  for (int i = 0; i < 1000 && board["top"].size() < 2; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    board = Board(id);
  }
  ASSERT_EQ(board["top"].size(), 2u) << board.dump();
  std::set<std::string> racers;
  for (const auto& entry : board["top"]) racers.insert(entry["name"].get<std::string>());
  EXPECT_EQ(racers, (std::set<std::string>{"alice", "bob"}));
  ASSERT_TRUE(UserDefault::OpenIn(b));
  EXPECT_TRUE(UserDefault::IsDownloadOnlineLevel(id, counted["date"].get<std::int64_t>()));
  EXPECT_TRUE(UserDefault::IsOnlineLevelRated(id));
  EXPECT_TRUE(UserDefault::IsOnlineLevelDiffRated(id));
  EXPECT_TRUE(UserDefault::IsCompletedOnlineLevel(id));
  EXPECT_FALSE(UserDefault::GetUserId().empty());
  UserDefault::Close();
  EXPECT_TRUE(fs::exists(b / id)) << "the downloaded level file, named by its online id";

  ASSERT_EQ(Run(a, "c", AuthorLooks(L)), 0) << Output("c");
  ASSERT_TRUE(UserDefault::OpenIn(a));
  EXPECT_FALSE(UserDefault::IsOnlineLevelRated(id)) << "the author's own device voted nothing";
  EXPECT_FALSE(UserDefault::IsDownloadOnlineLevel(id, 0));
  EXPECT_EQ(MyLevelModel::LoadList()[0].OnlineLevelId, id);
  UserDefault::Close();
  for (const auto& entry : fs::directory_iterator(shots))
    if (entry.path().extension() == ".png") {
      EXPECT_GT(fs::file_size(entry.path()), 5000u) << entry.path();
    }
}

// With no server given the game runs its own: one player shares a level, finds it, wins it and rates it.
TEST_P(TwoPlayerJourney, OneProfileOnTheEmbeddedServer) {
  if (GetParam() != 1280) GTEST_SKIP() << "one size is enough for the embedded server";
  fs::path p = Profile("solo");
  ASSERT_EQ(Run(p, "solo-a", AuthorBuildsAndShares(L), true), 0) << Output("solo-a");
  ASSERT_EQ(Run(p, "solo-b", PlayerDownloadsWinsLikesAndVotes(L, false), true), 0) << Output("solo-b");
  ASSERT_TRUE(UserDefault::OpenIn(p));
  std::vector<MyLevelModel> mine = MyLevelModel::LoadList();
  ASSERT_EQ(mine.size(), 1u);
  const std::string id = mine[0].OnlineLevelId;
  ASSERT_EQ(id.size(), 20u) << Output("solo-a");
  EXPECT_TRUE(UserDefault::IsCompletedOnlineLevel(id));
  EXPECT_TRUE(UserDefault::IsOnlineLevelRated(id));
  EXPECT_TRUE(UserDefault::IsOnlineLevelDiffRated(id));
  UserDefault::Close();
  // The embedded server's store, read after the game has ended.
  auto db = OpenSqlDatabase("sqlite:" + (p / "server" / "server.sqlite").string(), 1);
  db->Transaction([&](SqlSession& session) {
    auto r = session.Exec("SELECT l.downloads, l.plays, t.likes, t.diff_count FROM levels l"
                          " JOIN level_tallies t ON t.level_id = l.id WHERE l.id = ?",
                          {id});
    ASSERT_EQ(r.rows.size(), 1u);
    EXPECT_EQ(ColumnInt(r.rows[0], 0), 1);
    EXPECT_EQ(ColumnInt(r.rows[0], 1), 1);
    EXPECT_EQ(ColumnInt(r.rows[0], 2), 1);
    EXPECT_EQ(ColumnInt(r.rows[0], 3), 1);
  });
}

INSTANTIATE_TEST_SUITE_P(Sizes, TwoPlayerJourney, ::testing::Values(1280, 960),
                         [](const auto& info) { return info.param == 1280 ? "Wide" : "FourThree"; });

}  // namespace
}  // namespace umb::test
#endif
