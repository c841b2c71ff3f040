/*
 * Exercises the data side of a backend through clients: player records, remote config, analytics,
 * leaderboards, achievements, account notices and the results given when no server answers. The
 * tests take clients from the suite's harness and wait for callbacks with Await, which drains the
 * main-thread queue. Where a test must act as an operator, lower a limit or look into the store,
 * it builds a ServerCore from StoreSettings(), which works on the store the running server uses.
 * Join comes before work on a player's records, because their paths are built from the id of the
 * created account.
 */
#include "backend_suite.h"
#include "server/api_error.h"
#include "server/server_core.h"
#include "platform/backend/http_backend.h"
#include "platform/services/server_game_services.h"

namespace umb::test {
namespace {

using nlohmann::json;

// Ownership follows from the id in the path: both players use the same path string, but access is
// granted to the one whose PlayerId() it contains.
TEST_P(BackendSuite, CloudRecordsBelongToTheirPlayer) {
  TestClient a = harness->NewClient();
  TestClient b = harness->NewClient();
  a.Join("alice");
  b.Join("bob");
  std::string own = "android/" + a.services->PlayerId();
  std::string record = R"({"0":"2026-12-23 01:00:00","1":"12.5","23":"5","300":"1;2;"})";

  auto [emptyOk, nothing] = a.GetJson(own);
  EXPECT_TRUE(emptyOk);  // no record yet is not a failure
  EXPECT_TRUE(nothing.is_null());
  ASSERT_TRUE(a.SetJson(own, record));
  auto [ok, value] = a.GetJson(own);
  ASSERT_TRUE(ok);
  // Compared as parsed JSON, so key order and spacing in the returned text do not matter.
  EXPECT_EQ(value, json::parse(record));

  EXPECT_FALSE(b.GetJson(own).first);
  EXPECT_FALSE(b.SetJson(own, R"({"23":"99999"})"));
  // A false result alone would not show that the refused write left the record untouched, so it is
  // read back.
  EXPECT_EQ(a.GetJson(own).second, json::parse(record));

  // Feedback: create-only, small, write-only for players; other paths are closed.
  EXPECT_TRUE(b.SetJson("feedback/2026-12-23 1:2:3:45", R"({"level":3,"star":2,"review":"hard"})"));
  EXPECT_FALSE(b.SetJson("feedback/2026-12-23 1:2:3:45", R"({"level":3,"star":2,"review":"again"})"));
  // The same path from another player is accepted, so create-only holds per player and two players
  // can report under one time stamp.
  EXPECT_TRUE(a.SetJson("feedback/2026-12-23 1:2:3:45", R"({"level":1,"star":1,"review":"same time"})"));
  EXPECT_TRUE(b.SetJson("editor_feedbacks/2026-12-23 1:2:3:46", R"({"msg":"nice editor"})"));
  // Even the author of the entry cannot read it back.
  EXPECT_FALSE(b.GetJson("feedback/2026-12-23 1:2:3:45").first);
  // The path is a new one, ending in 47 and not 46, so the create-only rule cannot be what refuses
  // this text of over 5000 bytes.
  EXPECT_FALSE(b.SetJson("editor_feedbacks/2026-12-23 1:2:3:47", "{\"msg\":\"" + std::string(5000, 'x') + "\"}"));
  EXPECT_FALSE(b.SetJson("feedback/../android", "{}"));
  // Covers unknown roots, a root without an id, with and without the slash, and a path with one
  // segment too many.
  for (const char* path : {"players/x", "android", "android/" , "other/1", "android/x/y"})
    EXPECT_FALSE(b.SetJson(path, "{}")) << path;
  EXPECT_FALSE(a.SetJson(own, "{not json"));
  EXPECT_FALSE(a.SetJson(own, "{\"k\":\"" + std::string(70 * 1024, 'x') + "\"}"));
  // Neither the malformed text nor the one of more than 70 KiB may have replaced the stored
  // record.
  EXPECT_EQ(a.GetJson(own).second, json::parse(record));

  // This client skips Join, so the refusal shows that feedback needs a signed-in player too.
  TestClient signedOut = harness->NewClient();
  EXPECT_FALSE(signedOut.SetJson("feedback/2026-12-23 1:2:3:48", R"({"msg":"x"})"));
}

TEST_P(BackendSuite, TheOwnLevelRecordBelongsToItsPlayerAndTheWholeCopyIsBounded) {
  TestClient a = harness->NewClient();
  TestClient b = harness->NewClient();
  a.Join("carol");
  b.Join("dave");
  std::string levels = "android_levels/" + a.services->PlayerId();
  std::string record = R"({"levels":[{"name":"Mine","key":"k1"}],"files":{"k1":"text"}})";
  ASSERT_TRUE(a.SetJson(levels, record));
  EXPECT_EQ(a.GetJson(levels).second, json::parse(record));
  EXPECT_FALSE(b.GetJson(levels).first);
  EXPECT_FALSE(b.SetJson(levels, "{}"));
  EXPECT_EQ(a.GetJson(levels).second, json::parse(record));
  // Larger than a progress record may be: own levels carry their files.
  std::string large = "{\"files\":{\"k1\":\"" + std::string(200 * 1024, 'x') + "\"}}";
  EXPECT_TRUE(a.SetJson(levels, large));
  // The same 200 KiB text was accepted one line earlier, so the size limit of a single record
  // depends on the path's root.
  EXPECT_FALSE(a.SetJson("android/" + a.services->PlayerId(), large));

  // The bound is on both records of a player together; another player's copy does not count.
  ServerSettings small = harness->StoreSettings();
  // Changes a local copy of the settings; the harness's own server keeps its bound. A low value
  // lets short records reach it.
  small.maxCloudCopyBytes = 4096;
  ServerCore core(small);
  // Built by hand with the ids the client has, "g" plus the services id as in Uid(), so the core
  // sees the owner of the records written above.
  Player carol{"g" + a.services->PlayerId(), a.services->PlayerId(), "carol"};
  Player dave{"g" + b.services->PlayerId(), b.services->PlayerId(), "dave"};
  // The wrapper takes 8 characters, 6 before the filling and 2 after, so sized(3000) has 2992 x
  // and is 3000 bytes long. n must be at least 8, or the unsigned subtraction wraps round.
  auto sized = [](std::size_t n) { return "{\"x\":\"" + std::string(n - 8, 'x') + "\"}"; };
  // Replaces the 200 KiB record written by the client. It passes because a replaced record's old
  // size is not counted; carol now stands at 3000 bytes.
  core.Database().Set(levels, sized(3000), carol);
  // A try block and not EXPECT_THROW, because the status code has to be checked as well.
  try {
    core.Database().Set("android/" + carol.servicesId, sized(1500), carol);
    ADD_FAILURE() << "3000 + 1500 bytes went past a bound of 4096";
  } catch (const ApiError& e) {
    EXPECT_EQ(e.Status(), 413);
  }
  // 3000 + 1000 = 4000 bytes, within 4096.
  core.Database().Set("android/" + carol.servicesId, sized(1000), carol);
  // Added to carol's 4000 bytes this would be 7500, so it passes only if dave is counted apart.
  core.Database().Set("android_levels/" + dave.servicesId, sized(3500), dave);
  // 3500 bytes would fit alone, but with the 1000 of the progress record they make 4500.
  EXPECT_THROW(core.Database().Set(levels, sized(3500), carol), ApiError) << "the progress record stays counted";
  // The refused write left the earlier record in place. A missing record would read as size 0 and
  // fail here without an exception.
  EXPECT_EQ(core.Database().Get(levels, carol).value_or("").size(), 3000u);
}

TEST_P(BackendSuite, RemoteConfigDefaultsFetchAndActivate) {
  TestClient a = harness->NewClient();
  a.backend->SetConfigDefaults({{"review_show_start", "7"}, {"review_show_inc", "10"}, {"shop_config", "{}"}});
  EXPECT_EQ(a.backend->GetConfigInt("review_show_inc"), 10);
  // The fallback is the opposite of the expected result, so a time-out fails the check too and
  // cannot pass for a proper refusal.
  EXPECT_FALSE(Await<bool>([&](auto cb) { a.backend->ActivateConfig(cb); }).value_or(true));  // nothing fetched yet

  {
    ServerCore core(harness->StoreSettings());
    core.Config().Set("review_show_inc", "12");
    core.Config().Set("shop_config", R"({"shop_info":[3],"skip_price":2,"checkpoint_price":1})");
    // Rejected values throw before they take effect: after "0" and "12abc" the client still
    // receives 12 below.
    EXPECT_THROW(core.Config().Set("review_show_inc", "0"), ApiError);
    EXPECT_THROW(core.Config().Set("review_show_inc", "12abc"), ApiError);
    EXPECT_THROW(core.Config().Set("shop_config", "[1,2"), ApiError);
    EXPECT_THROW(core.Config().Set("admin_password", "x"), ApiError);
  }
  ASSERT_TRUE(Await<bool>([&](auto cb) { a.backend->FetchConfig(cb); }).value_or(false));
  EXPECT_EQ(a.backend->GetConfigInt("review_show_inc"), 10);  // fetched, not active yet
  ASSERT_TRUE(Await<bool>([&](auto cb) { a.backend->ActivateConfig(cb); }).value_or(false));
  EXPECT_EQ(a.backend->GetConfigInt("review_show_inc"), 12);
  // The server has no value for this key, so the client's default shows through after activation.
  EXPECT_EQ(a.backend->GetConfigInt("review_show_start"), 7);
  EXPECT_EQ(json::parse(a.backend->GetConfigString("shop_config"))["skip_price"], 2);
  // A key with neither a default nor a server value reads as an empty string.
  EXPECT_EQ(a.backend->GetConfigString("ads_config"), "");

  // Activated values stay for the next run, before any fetch.
  std::string dir = a.dir;
  // Lets go of the old client before a new one opens the same folder; the drain then runs what it
  // left in the queue. The folder name was copied first because this assignment clears a.dir.
  a = TestClient();
  MainThreadQueue::Instance().Drain();
  TestClient again = harness->NewClient(dir);
  // The new client has set no defaults and fetched nothing, so 12 can only come from what was kept
  // in its folder.
  EXPECT_EQ(again.backend->GetConfigInt("review_show_inc"), 12);
}

TEST_P(BackendSuite, AnalyticsBatchesAreStoredAndSummarised) {
  TestClient a = harness->NewClient();
  a.Join("alice");
  for (int i = 0; i < 3; ++i) a.backend->LogEvent("play", {{"result", "start"}, {"level", "level_001"}, {"time", 0.5}});
  a.backend->SetCurrentScreen("menu_scene", "menu_scene");
  a.backend->LogEvent("cloud_sync_done");
  ASSERT_TRUE(Await<bool>([&](auto cb) { a.backend->FlushAnalytics(cb); }).value_or(false));
  // A full batch goes out by itself.
  for (std::size_t i = 0; i < HttpBackend::kAnalyticsBatch; ++i) a.backend->LogEvent("die", {{"enemy_index", 1}});
  ASSERT_TRUE(Await<bool>([&](auto cb) { a.backend->FlushAnalytics(cb); }).value_or(false));
  a.backend->LogEvent("bad name!");
  // The malformed name makes the flush report failure, and the summary below shows that the event
  // was not stored.
  EXPECT_FALSE(Await<bool>([&](auto cb) { a.backend->FlushAnalytics(cb); }).value_or(true));

  ServerCore core(harness->StoreSettings());
  std::map<std::string, std::int64_t> counts;
  // Adds up by name, so the checks hold however many rows the summary uses for one event.
  for (const auto& row : core.Analytics().Summary()) counts[row.name] += row.count;
  EXPECT_EQ(counts["play"], 3);
  EXPECT_EQ(counts["screen_view"], 1);
  EXPECT_EQ(counts["cloud_sync_done"], 1);
  EXPECT_EQ(counts["die"], static_cast<std::int64_t>(HttpBackend::kAnalyticsBatch));
  EXPECT_EQ(counts.count("bad name!"), 0u);
}

TEST_P(BackendSuite, LeaderboardsAndAchievements) {
  TestClient a = harness->NewClient();
  TestClient b = harness->NewClient();
  a.Join("alice");
  b.Join("bob");
  auto submit = [](TestClient& c, const std::string& board, std::int64_t v) {
    return Await<bool>([&](auto cb) { c.services->SubmitScore(board, v, cb); }).value_or(false);
  };
  auto rank = [](TestClient& c, const std::string& board) {
    // -2 stands for a time-out, to keep it apart from -1, which the services deliver when there is
    // no rank.
    return Await<std::int64_t>([&](auto cb) { c.services->LoadOwnRank(board, cb); }).value_or(-2);
  };
  EXPECT_EQ(rank(a, "best_score"), -1);
  ASSERT_TRUE(submit(a, "best_score", 500));
  ASSERT_TRUE(submit(a, "best_score", 300));  // the best value stays
  ASSERT_TRUE(submit(b, "best_score", 400));
  ASSERT_TRUE(submit(b, "best_level", 12));
  auto top = Await<std::vector<LeaderboardEntry>>([&](auto cb) { b.services->LoadTopScores("best_score", 10, cb); });
  ASSERT_TRUE(top);
  // Three accepted submissions give two entries: a player has one entry per board, here 500 for
  // alice and 400 for bob.
  ASSERT_EQ(top->size(), 2u);
  EXPECT_EQ((*top)[0].name, "alice");
  EXPECT_EQ((*top)[0].value, 500);
  EXPECT_EQ((*top)[0].playerId, a.services->PlayerId());
  EXPECT_EQ((*top)[1].value, 400);
  EXPECT_EQ(rank(a, "best_score"), 1);
  EXPECT_EQ(rank(b, "best_score"), 2);
  // Only bob has a score on this board, so alice's rank on the other one must not carry over.
  EXPECT_EQ(rank(a, "best_level"), -1);
  EXPECT_FALSE(submit(a, "bad/board", 1));

  auto report = [](TestClient& c, const std::string& id, double p) {
    return Await<bool>([&](auto cb) { c.services->ReportAchievementPercent(id, p, cb); }).value_or(false);
  };
  auto step = [](TestClient& c, const std::string& id, std::int64_t n) {
    return Await<bool>([&](auto cb) { c.services->IncrementAchievement(id, n, cb); }).value_or(false);
  };
  ASSERT_TRUE(report(a, "level10", 60));
  ASSERT_TRUE(report(a, "level10", 40));  // progress never goes back
  ASSERT_TRUE(report(a, "level1", 250));  // capped
  ASSERT_TRUE(step(a, "jump100", 1));
  ASSERT_TRUE(step(a, "jump100", 2));
  // A step of zero is refused, and the total stays at 1 + 2 = 3.
  EXPECT_FALSE(step(a, "jump100", 0));
  auto list = Await<std::vector<AchievementState>>([&](auto cb) { a.services->LoadAchievements(cb); });
  ASSERT_TRUE(list);
  // Five accepted reports on three ids give three entries.
  ASSERT_EQ(list->size(), 3u);
  std::map<std::string, AchievementState> byId;
  for (const auto& s : *list) byId[s.id] = s;
  EXPECT_DOUBLE_EQ(byId["level10"].percent, 60);
  EXPECT_DOUBLE_EQ(byId["level1"].percent, 100);
  EXPECT_EQ(byId["jump100"].steps, 3);
  auto bList = Await<std::vector<AchievementState>>([&](auto cb) { b.services->LoadAchievements(cb); });
  ASSERT_TRUE(bList);
  EXPECT_TRUE(bList->empty());

  // Signed out of the game services: refused.
  a.services->SignOut();
  EXPECT_FALSE(a.services->IsSignedIn());
  EXPECT_FALSE(submit(a, "best_score", 900));
  // Alice's score of 500 is still on the board, but a signed-out player gets the same -1 as one
  // without a rank.
  EXPECT_EQ(rank(a, "best_score"), -1);
}

TEST_P(BackendSuite, AccountChangesReachListenersOnce) {
  TestClient a = harness->NewClient();
  std::vector<std::optional<BackendAccount>> seen;
  a.backend->AddAccountListener([&](const std::optional<BackendAccount>& acc) { seen.push_back(acc); });
  EXPECT_FALSE(a.backend->CurrentAccount());
  ASSERT_TRUE(a.CreateAccount("alice"));
  EXPECT_EQ(a.services->PlayerName(), "alice");
  EXPECT_EQ(a.services->PlayerId().size(), 16u);
  ASSERT_TRUE(a.SignInBackend());
  ASSERT_TRUE(a.SignInBackend());  // the same account again: no new notice
  ASSERT_EQ(seen.size(), 1u);
  ASSERT_TRUE(seen[0]);
  // The backend account id is derived from the game services player, although the sign-in call
  // itself is the anonymous one.
  EXPECT_EQ(seen[0]->id, a.Uid());
  a.backend->SignOut();
  // The notice may come through the main-thread queue, so the test drains until it arrives and
  // does not look at once.
  EXPECT_TRUE(DrainUntil([&] { return seen.size() == 2; }, std::chrono::seconds(5)));
  EXPECT_FALSE(seen.back().has_value());
  EXPECT_FALSE(a.backend->CurrentAccount());
  EXPECT_FALSE(a.CreateAccount("alice"));  // taken
  EXPECT_FALSE(a.CreateAccount("x"));      // too short
  EXPECT_FALSE(a.CreateAccount("carol", "123"));
  EXPECT_TRUE(a.SignIn("ALICE"));  // names are not case-sensitive
}

TEST_P(BackendSuite, ReachableOnlyWhenTheServerAnswers) {
  TestClient a = harness->NewClient();
  EXPECT_TRUE(Await<bool>([&](auto cb) { a.backend->CheckReachable(cb); }).value_or(false));

  // A server that is not there: every operation ends in its failure value.
  TestClient gone;
  // Put together by hand, because clients from the harness are connected to its running server.
  gone.dir = harness->NewDir();
  gone.backend = MakeBackend("http://127.0.0.1:1", gone.dir);
  gone.services = MakeGameServices(gone.backend);
  EXPECT_FALSE(Await<bool>([&](auto cb) { gone.backend->CheckReachable(cb); }).value_or(true));
  EXPECT_FALSE(gone.SignInBackend());
  EXPECT_FALSE(gone.CreateAccount("alice"));
  EXPECT_FALSE(gone.Call("getNewReleaseLevels").first);
  EXPECT_EQ(gone.Upload(NewFileName(), ValidLevelText()), -1);
  EXPECT_FALSE(gone.Download(NewFileName(), "x"));
  EXPECT_FALSE(gone.GetJson("android/1").first);
  EXPECT_FALSE(Await<bool>([&](auto cb) { gone.backend->FetchConfig(cb); }).value_or(true));
  // The fallback 0 differs from the expected -1, so this passes only if the callback really ran.
  EXPECT_EQ(Await<std::int64_t>([&](auto cb) { gone.services->LoadOwnRank("best_score", cb); }).value_or(0), -1);
  auto top = Await<std::vector<LeaderboardEntry>>([&](auto cb) { gone.services->LoadTopScores("best_score", 5, cb); });
  // The callback must still arrive: failure is an empty list here, not silence.
  ASSERT_TRUE(top);
  EXPECT_TRUE(top->empty());
}

}  // namespace
}  // namespace umb::test
