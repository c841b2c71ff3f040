// Shares and records the server has seen won: the real umbrafen-verify replaying recorded runs on a level made
// for it, the boards, reports and moderation, on both stores; and what the sandbox does with a verifier that
// misbehaves (the verifier double).
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <atomic>
#include <filesystem>
#include <cstdio>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <functional>
#include <thread>

#include "live_server.h"
#include "server/crypto_utils.h"
#include "server/level_validator.h"
#include "server/verifier_process.h"

namespace umb::test {
namespace {

using nlohmann::json;
using namespace std::chrono_literals;

// A floor with the start on cell 1 and the goal on cell 8, spikes along the ceiling and a gravity changer far
// off, which starts the level's gravity timer: a run that reaches the goal within the first period wins, one
// that dawdles falls up into the spikes. Measured with umbrafen-verify: the finger down at 120 wins at 174, at
// 100 wins at 155; down at 150 dies at 214.
std::string CeilingLevel(const std::string& nonce = {}) {
  json objects = json::array();
  auto object = [&](int type, int x, int y) {
    objects.push_back({{"type", type}, {"index", 0}, {"scale", {1.0, 1.0}}, {"rot", 0}, {"tile", {x, y}},
                       {"tid", x * 10000 + y}, {"size", {1.0, 1.0}}, {"auto_rot", false}, {"can_move", false}});
  };
  object(6, 1, 1);   // start
  object(8, 8, 1);   // goal
  for (int x = 0; x <= 20; ++x) object(4, x, 4);  // spikes
  object(24, 19, 1);  // gravity changer
  nlohmann::ordered_json map;
  map["objects"] = objects;
  map["tilemaps"] = json::array({{{"x0", 0}, {"x1", 20}, {"y0", 0}, {"y1", 0}, {"data", std::string(21 * 8, '0')}}});
  map["bg"] = 0;
  map["sub_bg"] = json::array();
  if (!nonce.empty()) map["nonce"] = nonce;
  return EncodeLevelText(map.dump(), DefaultLevelKeyText());
}

std::string Digest(const std::string& text) {
  std::string digest;
  EXPECT_TRUE(ValidateLevelText(text, DefaultLevelKeyText(), nullptr, &digest));
  return digest;
}

json RunOf(std::int64_t frames, const std::string& recording, const std::string& digest = {}) {
  json run = {{"frames", frames}, {"recording", recording}};
  if (!digest.empty()) run["level_digest"] = digest;
  return run;
}

class Verified : public ::testing::TestWithParam<std::string> {
 protected:
  void SetUp() override {
    if (GetParam() == "postgres") {
      pg = std::make_unique<PostgresSchema>();
      if (pg->Url().empty()) GTEST_SKIP() << pg->SkipReason();
    }
    live = std::make_unique<LiveServer>(
        [](ServerSettings& s) {
          s.limits = LimitSettings::Relaxed();
          s.verifierPath = UMB_VERIFIER_BIN;
        },
        pg ? pg->Url() : std::string());
  }

  /// Uploads `text` under a fresh name for `player` and shares it; the answer of "shareLevel".
  Reply Share(const json& player, const std::string& text, const json& run, const std::string& oldId = {}) {
    std::string file = FreshFileName();
    EXPECT_EQ(live->Send("PUT", "/v1/storage/levels/" + file, text, player["token"]).status, 200);
    json share = {{"level_name", "Ceiling Run"}, {"content", file}, {"user_name", "alice"}, {"size", text.size()},
                  {"old_id", oldId}, {"uid", player["uid"]}};
    share.update(run);
    return live->Call("shareLevel", share, player["token"]);
  }
  static std::string IdOf(const Reply& r) { return r.Json().value("result", ""); }

  std::vector<std::string> NewIds() {
    std::vector<std::string> ids;
    json list = live->Call("getNewReleaseLevels", json()).Json()["result"];
    for (const auto& rec : list) ids.push_back(rec["id"]);
    return ids;
  }
  std::vector<std::string> SearchIds(const std::string& query) {
    std::vector<std::string> ids;
    json list = live->Call("searchLevels", {{"query", query}}).Json()["result"];
    for (const auto& rec : list) ids.push_back(rec["id"]);
    return ids;
  }
  json Board(const std::string& id, const json& player) {
    return live->Call("getLevelBoard", {{"level_id", id}}, player["token"]).Json()["result"];
  }
  /// The board once the player's last run has been checked.
  json SettledBoard(const std::string& id, const json& player) {
    for (int i = 0; i < 500; ++i) {
      json b = Board(id, player);
      if (!b["run"].is_object() || b["run"]["state"] != "verifying") return b;
      std::this_thread::sleep_for(20ms);
    }
    return nullptr;
  }
  Reply Complete(const std::string& id, const json& player, const json& run) {
    json data = {{"level_id", id}, {"total_time", 3.0}, {"level_time", 3.0}, {"score", 2300.0}, {"uid", player["uid"]}};
    data.update(run);
    return live->Call("completeLevel", data, player["token"]);
  }

  std::unique_ptr<PostgresSchema> pg;
  std::unique_ptr<LiveServer> live;
};

// The journey the feature exists for, against the real server and the real verifier.
TEST_P(Verified, ShareRecordsForgeriesAndReportsOnOneLevel) {
  json alice = live->Join("alice"), bob = live->Join("bob");
  std::string level = CeilingLevel(), digest = Digest(level);

  // A shares with a winning recording: not listed while it is checked, public once the server saw the win.
  std::string id = IdOf(Share(alice, level, RunOf(174, "120 down\n", digest)));
  ASSERT_EQ(id.size(), 20u);
  json state = live->SettledState(alice, id);
  ASSERT_TRUE(state.is_object());
  EXPECT_EQ(state["state"], "public") << state.dump();
  EXPECT_EQ(NewIds(), std::vector<std::string>{id});
  EXPECT_EQ(SearchIds("ceiling"), std::vector<std::string>{id});
  json record = live->Call("downloadLevel", {{"level_id", id}}, bob["token"]).Json()["result"];
  EXPECT_EQ(live->Send("GET", "/v1/storage/levels/" + record["data"].get<std::string>()).body, level);

  // The same level again with a recording that dies: rejected with the frame; the version seen won stays.
  std::string again = IdOf(Share(alice, level, RunOf(300, "150 down\n", digest), id));
  EXPECT_EQ(again, id);
  state = live->SettledState(alice, id);
  EXPECT_EQ(state["state"], "rejected");
  EXPECT_EQ(state["reason"], "died at frame 214");
  EXPECT_EQ(NewIds(), std::vector<std::string>{id});

  // B wins it: the board shows the time the server saw, above the author's.
  ASSERT_EQ(Complete(id, bob, RunOf(155, "100 down\n", digest)).status, 200);
  json board = SettledBoard(id, bob);
  ASSERT_TRUE(board.is_object());
  EXPECT_EQ(board["run"]["state"], "accepted");
  ASSERT_EQ(board["top"].size(), 2u);
  EXPECT_EQ(board["top"][0], (json{{"rank", 1}, {"name", "bob"}, {"frames", 155}}));
  EXPECT_EQ(board["top"][1]["frames"], 174);
  EXPECT_EQ(board["me"], (json{{"rank", 1}, {"frames", 155}}));
  json ghost = live->Call("getLevelGhost", {{"level_id", id}}, alice["token"]).Json()["result"];
  EXPECT_EQ(ghost["name"], "bob");
  EXPECT_FALSE(ghost["path"].get<std::string>().empty());

  // B's forged times: one shorter than the recording itself is refused at once, one shorter than the run
  // once the check has played it; the board keeps what the server saw.
  Reply forged = Complete(id, bob, RunOf(90, "100 down\n", digest));
  EXPECT_EQ(forged.status, 422);
  EXPECT_NE(forged.body.find("shorter than the recording"), std::string::npos) << forged.body;
  ASSERT_EQ(Complete(id, bob, RunOf(150, "100 down\n", digest)).status, 200);
  board = SettledBoard(id, bob);
  EXPECT_EQ(board["run"]["state"], "refused");
  EXPECT_EQ(board["run"]["reason"], "did not reach the goal by frame 150");
  EXPECT_EQ(board["top"][0]["frames"], 155);
  // A run of another level, or one that the check sees win later than claimed.
  EXPECT_EQ(Complete(id, bob, RunOf(155, "100 down\n", Digest(CeilingLevel("other")))).status, 409);
  ASSERT_EQ(Complete(id, bob, RunOf(200, "100 down\n", digest)).status, 200);
  EXPECT_EQ(SettledBoard(id, bob)["run"]["reason"], "the run reaches the goal at frame 155, not at frame 200");

  // Three reports from three players hide it: it leaves NEW, search and downloads; the author sees why.
  json carol = live->Join("carol"), dave = live->Join("dave"), erin = live->Join("erin");
  EXPECT_EQ(live->Call("reportLevel", {{"level_id", id}, {"reason", "broken"}}, alice["token"]).status, 403);
  ASSERT_EQ(live->Call("reportLevel", {{"level_id", id}, {"reason", "offensive_name"}}, carol["token"]).status, 200);
  EXPECT_EQ(live->Call("reportLevel", {{"level_id", id}, {"reason", "broken"}}, carol["token"]).status, 409);
  ASSERT_EQ(live->Call("reportLevel", {{"level_id", id}, {"reason", "impossible"}}, dave["token"]).status, 200);
  EXPECT_EQ(NewIds(), std::vector<std::string>{id}) << "two reports do not hide it";
  json third = live->Call("reportLevel", {{"level_id", id}, {"reason", "offensive_name"}}, erin["token"]).Json();
  EXPECT_EQ(third["result"]["hidden"], true);
  EXPECT_TRUE(NewIds().empty());
  EXPECT_TRUE(SearchIds("ceiling").empty());
  EXPECT_TRUE(SearchIds(id).empty());
  EXPECT_EQ(live->Call("downloadLevel", {{"level_id", id}}, bob["token"]).status, 404);
  EXPECT_EQ(live->Send("GET", "/v1/storage/levels/" + record["data"].get<std::string>()).status, 404);
  EXPECT_EQ(live->Call("getLevelInfoInList", {{"levels", {id}}}).Json()["result"], json::array());
  json mine = live->Call("getMyLevels", {{"uid", alice["uid"]}}, alice["token"]).Json()["result"];
  ASSERT_EQ(mine.size(), 1u);
  EXPECT_EQ(mine[0]["hidden"], true);
  EXPECT_EQ(mine[0]["hidden_reason"], "hidden after 3 reports (offensive name: 2, impossible: 1)");
}

// What a share or a run that the check cannot pass gets back, and that it changes nothing.
TEST_P(Verified, BadRecordingsAreRefusedWithTheirReason) {
  json alice = live->Join("alice");
  std::string level = CeilingLevel(), digest = Digest(level);
  EXPECT_EQ(Share(alice, level, json::object()).status, 400) << "a share needs its winning recording";
  EXPECT_EQ(Share(alice, level, RunOf(174, "120 down\n", Digest(CeilingLevel("x")))).status, 422)
      << "a recording of another document";
  EXPECT_EQ(Share(alice, level, RunOf(204, std::string(300 * 1024, '#'))).status, 413);
  EXPECT_EQ(Share(alice, level, RunOf(204, "150 key Space\n")).status, 422) << "only the finger";
  EXPECT_EQ(Share(alice, level, RunOf(40000, "150 down\n")).status, 400) << "past ten minutes";

  struct Case {
    std::string text;
    json run;
    std::string reason;
  };
  // A map without a start cannot be played; one that dawdles dies; one that stops short never ends.
  std::string noStart = EncodeLevelText(R"({"objects":[],"tilemaps":[],"bg":0,"sub_bg":[]})", DefaultLevelKeyText());
  const Case cases[] = {
      {noStart, RunOf(60, "10 down\n"), "not a level: no start point"},
      {level, RunOf(400, "150 down\n"), "died at frame 214"},
      {level, RunOf(180, "150 down\n"), "did not reach the goal by frame 180"},
  };
  for (const Case& c : cases) {
    std::string id = IdOf(Share(alice, c.text, c.run));
    json state = live->SettledState(alice, id);
    ASSERT_TRUE(state.is_object()) << c.reason;
    EXPECT_EQ(state["state"], "rejected");
    EXPECT_EQ(state["reason"], c.reason);
    EXPECT_EQ(live->Call("downloadLevel", {{"level_id", id}}).status, 404);
  }
  EXPECT_TRUE(NewIds().empty());
}

// Built-in levels gain the same verified times: the campaign recording of level 1 wins at frame 125.
TEST_P(Verified, BuiltInLevelRunsAreCheckedOnTheirOwnBoard) {
  json bob = live->Join("bob");
  std::string recording;
  FILE* f = std::fopen(UMB_SOURCE_DIR "/assets/levels/Level001.input", "r");
  ASSERT_NE(f, nullptr);
  recording.clear();
  for (char line[256]; std::fgets(line, sizeof line, f);) recording += line;
  std::fclose(f);
  json run = RunOf(125, recording);
  run["level"] = 1;
  run["uid"] = bob["uid"];
  ASSERT_EQ(live->Call("submitLevelRun", run, bob["token"]).status, 200);
  json board;
  for (int i = 0; i < 500; ++i) {
    board = live->Call("getLevelBoard", {{"level", 1}}, bob["token"]).Json()["result"];
    if (board["run"]["state"] != "verifying") break;
    std::this_thread::sleep_for(20ms);
  }
  EXPECT_EQ(board["run"]["state"], "accepted");
  EXPECT_EQ(board["me"], (json{{"rank", 1}, {"frames", 125}}));
  EXPECT_EQ(live->Call("getLevelBoard", {{"level", 101}}).status, 400);
}

// Two reports at the same moment both count: with a limit of two the level hides, once.
TEST_P(Verified, RacingReportsCountTwo) {
  live->Server().Core().Config().Set("report_hide_count", "2");
  json alice = live->Join("alice");
  std::string id = IdOf(Share(alice, CeilingLevel(), RunOf(174, "120 down\n")));
  ASSERT_EQ(live->SettledState(alice, id)["state"], "public");
  json players[] = {live->Join("carol"), live->Join("dave")};
  std::atomic<int> ok{0}, hidden{0};
  std::vector<std::thread> reporters;
  for (const json& p : players)
    reporters.emplace_back([&, p] {
      Reply r = live->Call("reportLevel", {{"level_id", id}, {"reason", "other"}}, p["token"]);
      if (r.status == 200) ++ok;
      if (r.Json()["result"]["hidden"] == true) ++hidden;
    });
  for (auto& t : reporters) t.join();
  EXPECT_EQ(ok.load(), 2);
  EXPECT_EQ(hidden.load(), 1) << "the second report hides it";
  EXPECT_TRUE(NewIds().empty());
}

INSTANTIATE_TEST_SUITE_P(Stores, Verified, ::testing::Values("sqlite", "postgres"),
                         [](const auto& info) { return info.param; });

// A verifier that misbehaves rejects the level, never the server: each mode of the double against the limits.
TEST(VerifierSandbox, MisbehavingChecksRejectTheLevelAndTheServerServesOn) {
  LiveServer live([](ServerSettings& s) {
    s.limits = LimitSettings::Relaxed();
    s.verifierProcesses = 4;
    s.verifierLimits.cpuSeconds = 1;
    s.verifierLimits.wallSeconds = 3;
    s.verifierLimits.memoryBytes = 512u << 20;
  });
  json alice = live.Join("alice");
  struct Case {
    const char* mode;
    std::string reason;
  };
  std::vector<Case> cases = {
      {"die", "died at frame 30"},
      {"crash", "not a level: the check stopped (signal 6)"},
      {"spin", "time-out"},
      {"sleep", "time-out"},
      {"noise", "not a level: the check stopped (answer is not a JSON object)"},
      {"socket", "not a level: no socket: Permission denied"},
  };
#if !defined(__SANITIZE_ADDRESS__)
  cases.push_back({"memory", "not a level: the check stopped (exit status 3)"});
#endif
  std::vector<std::string> ids;
  for (const Case& c : cases) {
    std::string file = FreshFileName(), text = LevelDocument();
    ASSERT_EQ(live.Send("PUT", "/v1/storage/levels/" + file, text, alice["token"]).status, 200);
    json share = {{"level_name", "L"}, {"content", file}, {"user_name", "u"}, {"size", text.size()}, {"old_id", ""},
                  {"uid", alice["uid"]}};
    share.update(TrustedRun(60, c.mode));
    ids.push_back(live.Call("shareLevel", share, alice["token"]).Json()["result"]);
  }
  EXPECT_TRUE(live.Healthy());
  for (std::size_t i = 0; i < cases.size(); ++i) {
    json state = live.SettledState(alice, ids[i]);
    ASSERT_TRUE(state.is_object()) << cases[i].mode;
    EXPECT_EQ(state["state"], "rejected") << cases[i].mode;
    EXPECT_EQ(state["reason"], cases[i].reason) << cases[i].mode;
  }
  EXPECT_TRUE(live.Healthy());
  EXPECT_NE(VerifierProcess::Isolation(), "none") << "this machine gives checks no network isolation";
}

// Without a verifier program shares wait, unlisted; a server started later with one checks them.
TEST(VerifierSandbox, SharesWaitForAVerifierAcrossARestart) {
  std::string dir = (std::filesystem::temp_directory_path() / ("umb-wait-" + RandomHex(6))).string();
  std::filesystem::create_directories(dir);
  std::string db = "sqlite:" + dir + "/s.sqlite";
  json alice;
  std::string id;
  {
    LiveServer live([](ServerSettings& s) { s.verifierPath.clear(); }, db);
    alice = live.Join("alice");
    std::string file = FreshFileName(), text = LevelDocument();
    ASSERT_EQ(live.Send("PUT", "/v1/storage/levels/" + file, text, alice["token"]).status, 200);
    json share = {{"level_name", "L"}, {"content", file}, {"user_name", "u"}, {"size", text.size()}, {"old_id", ""},
                  {"uid", alice["uid"]}};
    share.update(TrustedRun());
    id = live.Call("shareLevel", share, alice["token"]).Json()["result"];
    EXPECT_TRUE(live.SettledState(alice, id, 300ms).is_null()) << "still verifying";
    EXPECT_EQ(live.Call("downloadLevel", {{"level_id", id}}).status, 404);
  }
  LiveServer live({}, db);
  EXPECT_EQ(live.SettledState(alice, id)["state"], "public");
  std::filesystem::remove_all(dir);
}

// The operator's commands act on the store while the server runs; the running server follows within a second.
TEST(Moderation, ReportsHideAndUnhideFromTheCommandLine) {
  std::string dir = (std::filesystem::temp_directory_path() / ("umb-mod-" + RandomHex(6))).string();
  std::filesystem::create_directories(dir);
  std::string db = "sqlite:" + dir + "/s.sqlite";
  auto cli = [&db](const std::string& args, int* code = nullptr) {
    std::string out;
    FILE* p = popen((std::string(UMB_SERVER_BIN) + " " + args + " --db " + db + " 2>&1").c_str(), "r");
    for (char buf[512]; p && std::fgets(buf, sizeof buf, p);) out += buf;
    int status = p ? pclose(p) : -1;
    if (code) *code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return out;
  };
  LiveServer live([](ServerSettings& s) { s.limits = LimitSettings::Relaxed(); }, db);
  json alice = live.Join("alice"), carol = live.Join("carol");
  std::string id = live.ShareLevel(alice);
  ASSERT_FALSE(id.empty());
  auto listed = [&] {
    json list = live.Call("getNewReleaseLevels", json()).Json()["result"];
    return list.size() == 1 && list[0]["id"] == id;
  };
  auto eventually = [](const std::function<bool()>& check) {
    for (int i = 0; i < 200; ++i) {
      if (check()) return true;
      std::this_thread::sleep_for(10ms);
    }
    return false;
  };
  ASSERT_TRUE(listed());
  ASSERT_EQ(live.Call("reportLevel", {{"level_id", id}, {"reason", "broken"}}, carol["token"]).status, 200);
  std::string reports = cli("reports");
  EXPECT_NE(reports.find(id + "     1         0  no"), std::string::npos) << reports;
  EXPECT_NE(reports.find("broken 1"), std::string::npos) << reports;

  int code = -1;
  EXPECT_NE(cli("hide " + id, &code).find("hidden"), std::string::npos);
  EXPECT_EQ(code, 0);
  EXPECT_TRUE(eventually([&] { return !listed(); })) << "the running server drops the hidden level";
  json mine = live.Call("getMyLevels", {{"uid", alice["uid"]}}, alice["token"]).Json()["result"];
  EXPECT_EQ(mine[0]["hidden_reason"], "hidden by a moderator");

  cli("unhide " + id, &code);
  EXPECT_EQ(code, 0);
  EXPECT_TRUE(eventually(listed));
  reports = cli("reports");
  EXPECT_NE(reports.find(id + "     0         1  no"), std::string::npos) << "the report is answered: " << reports;
  EXPECT_EQ(live.Call("reportLevel", {{"level_id", id}, {"reason", "other"}}, carol["token"]).status, 409);
  cli("hide 00000000000000000000", &code);
  EXPECT_EQ(code, 1);
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace umb::test
