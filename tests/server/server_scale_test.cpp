// The list cache, the per-player cap under concurrency, and two server processes over one PostgreSQL.
#include <gtest/gtest.h>

#include <atomic>
#include <nlohmann/json.hpp>
#include <thread>

#include "live_server.h"
#include "server/crypto_utils.h"
#include "server/sql_database.h"

namespace umb::test {
namespace {

using nlohmann::json;
using namespace std::chrono_literals;

/// The real store, counting the transactions that reach it.
class CountingStore : public SqlDatabase {
 public:
  // The counter belongs to the test and is held by reference, so a test must declare it before the
  // LiveServer that owns this store. It is atomic because server threads raise it while the test
  // thread reads it.
  CountingStore(std::unique_ptr<SqlDatabase> inner, std::atomic<int>& count) : _inner(std::move(inner)), _count(count) {}
  void Transaction(const std::function<void(SqlSession&)>& work) override {
    // Counted before the work runs, so a transaction that throws counts as well.
    ++_count;
    _inner->Transaction(work);
  }
  std::string EngineName() const override { return _inner->EngineName(); }
  bool SharedBetweenProcesses() const override { return _inner->SharedBetweenProcesses(); }
  // Passed on to the inner store, so the cache above still hears of real changes. Watching is not
  // a transaction and leaves the count alone.
  bool WatchChanges(std::function<void(const StoreChange&)> handler) override { return _inner->WatchChanges(std::move(handler)); }

 private:
  std::unique_ptr<SqlDatabase> _inner;
  std::atomic<int>& _count;
};

class StoreModes : public ::testing::TestWithParam<std::string> {
 protected:
  void SetUp() override {
    if (GetParam() == "postgres") {
      pg = std::make_unique<PostgresSchema>();
      // A skip in SetUp also keeps the test body from running, so no test sees an empty url in
      // postgres mode and falls back to SQLite.
      if (pg->Url().empty()) GTEST_SKIP() << pg->SkipReason();
      url = pg->Url();
    }
  }
  // The fixture owns the schema, so it outlives the LiveServer that each test body creates on its
  // stack.
  std::unique_ptr<PostgresSchema> pg;
  std::string url;  // empty: SQLite in the server's folder
};

// Gives null unless exactly one record comes back. Indexing that null gives null again, so a
// missing level fails the caller's comparison instead of throwing.
json Record(LiveServer& live, const std::string& id) {
  json list = live.Call("getLevelInfoInList", {{"levels", {id}}}).Json()["result"];
  return list.size() == 1 ? list[0] : json();
}

TEST_P(StoreModes, ListsAndRecordsComeFromTheCacheAndFollowEveryWrite) {
  std::atomic<int> transactions{0};
  LiveServer live(
      [&](ServerSettings& s) {
        s.limits = LimitSettings::Relaxed();
        // The opener already in the settings is copied before it is replaced, and the new lambda
        // keeps it by value because `s` is gone once this callback returns. If none was set,
        // OpenSqlDatabase opens the store.
        auto open = s.openStore;
        s.openStore = [&transactions, open](const std::string& u, int n) {
          return std::make_unique<CountingStore>(open ? open(u, n) : OpenSqlDatabase(u, n), transactions);
        };
      },
      url);
  json alice = live.Join("alice"), bob = live.Join("bob");
  std::string first = live.ShareLevel(alice), second = live.ShareLevel(alice);
  ASSERT_FALSE(second.empty());
  // Both are checked: the workers that look for more checks would count as store reads below.
  live.Server().Core().Verification().Stop();
  // Over PostgreSQL the cache keeps nothing until the change feed listens: wait for the lists to stay cached.
  for (int i = 0, quiet = 0; i < 300 && quiet < 3; ++i) {
    // A round is quiet when both lists are answered without a transaction. Three quiet rounds in a
    // row end the wait and any store read starts the count again, so one lucky round is not
    // enough. After 300 rounds the test goes on regardless, and the checks below decide.
    int before = transactions.load();
    live.Call("getNewReleaseLevels", json());
    live.Call("getTopDownloadLevels", json());
    quiet = transactions.load() == before ? quiet + 1 : 0;
    std::this_thread::sleep_for(10ms);
  }

  for (const char* list : {"getNewReleaseLevels", "getTopDownloadLevels"}) {
    // This call may still fill the cache, so the count is taken after it. The 50 calls that follow
    // must add nothing to it.
    std::string answer = live.Call(list, json()).body;
    int before = transactions.load();
    for (int i = 0; i < 50; ++i) EXPECT_EQ(live.Call(list, json()).body, answer);
    EXPECT_EQ(transactions.load(), before) << list << " read the store";
  }
  // Warms the cache for this record, so that the 20 reads below have no reason to reach the store.
  Record(live, first);
  int before = transactions.load();
  for (int i = 0; i < 20; ++i) EXPECT_EQ(Record(live, first)["id"], first);
  EXPECT_EQ(transactions.load(), before) << "level records read the store";

  // Level files too, until their owner replaces them.
  std::string file = FreshFileName(), text = LevelDocument();
  ASSERT_EQ(live.Send("PUT", "/v1/storage/levels/" + file, text, alice["token"]).status, 200);
  // The first read after the upload may go to the store, which is why the count is taken only
  // after it.
  EXPECT_EQ(live.Send("GET", "/v1/storage/levels/" + file).body, text);
  before = transactions.load();
  for (int i = 0; i < 20; ++i) EXPECT_EQ(live.Send("GET", "/v1/storage/levels/" + file).body, text);
  EXPECT_EQ(transactions.load(), before) << "level files read the store";
  std::string replaced = LevelDocument();
  ASSERT_EQ(live.Send("PUT", "/v1/storage/levels/" + file, replaced, alice["token"]).status, 200);
  EXPECT_EQ(live.Send("GET", "/v1/storage/levels/" + file).body, replaced);
  // A refused upload must leave the stored file and its cached copy as they were, so the next read
  // still expects Alice's replacement.
  EXPECT_EQ(live.Send("PUT", "/v1/storage/levels/" + file, LevelDocument(), bob["token"]).status, 403);
  EXPECT_EQ(live.Send("GET", "/v1/storage/levels/" + file).body, replaced);

  // Each write shows in the next answer.
  ASSERT_EQ(live.Call("rateLevel", {{"level_id", first}, {"rate", 1}}, bob["token"]).status, 200);
  EXPECT_EQ(Record(live, first)["like"], 1);
  json fresh = live.Call("getNewReleaseLevels", json()).Json()["result"];
  // The newest level comes first: `second` is at index 0 and `first` at index 1. The like given to
  // `first` is therefore looked for at index 1, and the play of `second` further down at index 0.
  ASSERT_EQ(fresh.size(), 2u);
  EXPECT_EQ(fresh[1]["like"], 1);
  ASSERT_EQ(live.Call("downloadLevel", {{"level_id", first}}, bob["token"]).status, 200);
  json top = live.Call("getTopDownloadLevels", json()).Json()["result"];
  // One download against none puts `first` on top, although it is the older level.
  EXPECT_EQ(top[0]["id"], first);
  EXPECT_EQ(top[0]["download"], 1);
  ASSERT_EQ(live.Call("completeLevel", {{"level_id", second}, {"total_time", 1.0}, {"level_time", 1.0}, {"score", 3.0},
                                        {"uid", bob["uid"]}},
                      bob["token"])
                .status,
            200);
  EXPECT_EQ(live.Call("getNewReleaseLevels", json()).Json()["result"][0]["play"], 1);
  // The workers were stopped above, and a new share stays unlisted until its run is checked.
  // Without this restart the third level would not reach the lists.
  live.Server().Core().Verification().Start(nullptr);
  std::string third = live.ShareLevel(alice);
  EXPECT_EQ(live.Call("getNewReleaseLevels", json()).Json()["result"][0]["id"], third);
  EXPECT_EQ(live.Call("getTopDownloadLevels", json()).Json()["result"].size(), 3u);
}

TEST_P(StoreModes, TheCapOfLevelsHoldsUnderConcurrentShares) {
  LiveServer live([](ServerSettings& s) { s.limits = LimitSettings::Relaxed(); }, url);
  json alice = live.Join("alice");
  std::string file = FreshFileName(), text = LevelDocument();
  ASSERT_EQ(live.Send("PUT", "/v1/storage/levels/" + file, text, alice["token"]).status, 200);
  // Writes 490 levels straight into the store, all naming the one uploaded file, which leaves ten
  // places below the cap of 500.
  live.Server().Core().Store().Transaction([&](SqlSession& s) {
    for (int i = 0; i < 490; ++i)
      s.Exec("INSERT INTO levels (id, owner, name, user_name, data, size, date) VALUES (?, ?, 'L', 'u', ?, ?, ?)",
             {RandomHex(10), alice["uid"].get<std::string>(), file, static_cast<std::int64_t>(text.size()),
              static_cast<std::int64_t>(i)});
  });
  std::atomic<int> shared{0}, capped{0};
  std::vector<std::thread> sharers;
  for (int i = 0; i < 60; ++i) {
    // Capturing by reference is sound because all threads are joined before the captured locals go
    // away.
    sharers.emplace_back([&] {
      json share = {{"level_name", "L"}, {"content", file}, {"user_name", "u"}, {"size", text.size()},
                    {"old_id", ""}, {"uid", alice["uid"]}};
      share.update(TrustedRun());
      Reply r = live.Call("shareLevel", share, alice["token"]);
      if (r.status == 200) ++shared;
      else if (r.status == 429 && r.Json().value("limit", "") == "levels_per_player") ++capped;
    });
  }
  for (auto& t : sharers) t.join();
  // 490 levels plus 10 shares reach 500, so 60 - 10 = 50 shares must be refused. If counting and
  // inserting were not one step, racing shares could both see 499 and both get in.
  EXPECT_EQ(shared.load(), 10);
  EXPECT_EQ(capped.load(), 50);
  std::int64_t count = 0;
  live.Server().Core().Store().Transaction([&](SqlSession& s) {
    // The rows are counted in the store as well, since the replies alone would not show a refused
    // share that still left its row behind.
    count = ColumnInt(s.Exec("SELECT COUNT(*) FROM levels WHERE owner = ?", {alice["uid"].get<std::string>()}).rows.at(0), 0);
  });
  EXPECT_EQ(count, 500);
}

INSTANTIATE_TEST_SUITE_P(Stores, StoreModes, ::testing::Values("sqlite", "postgres"),
                         [](const auto& info) { return info.param; });

// Polls until `check` holds (the other process hears of a write by NOTIFY, a moment after its commit).
bool Eventually(const std::function<bool()>& check) {
  // The check runs before the first sleep, so a condition that already holds costs no wait.
  // Failure takes at least two seconds (200 times 10 ms) plus the time of the checks.
  for (int i = 0; i < 200; ++i) {
    if (check()) return true;
    std::this_thread::sleep_for(10ms);
  }
  return false;
}

TEST(ServerScaleOut, TwoProcessesOverOnePostgresGiveTheSameExactAnswers) {
  PostgresSchema pg;
  if (pg.Url().empty()) GTEST_SKIP() << pg.SkipReason();
  // All the players come from one address, so the limits per address would otherwise turn part of
  // the crowd away.
  const std::vector<std::string> relaxed = {"--limit", "accounts_per_address=off", "--limit", "votes_per_address=off"};
  ServerProcess a(pg.Url(), relaxed), b(pg.Url(), relaxed);
  ASSERT_TRUE(a.Up());
  ASSERT_TRUE(b.Up());
  RawConnection ca(a.Port()), cb(b.Port());
  RawConnection* servers[] = {&ca, &cb};
  auto call = [](RawConnection& c, const std::string& fn, const json& data, const std::string& token = {}) {
    return c.Request("POST", "/v1/functions/" + fn, json{{"data", data}}.dump(), token).Json();
  };
  // Joining takes two steps: the account's token is traded at the anonymous sign-in for the token
  // that later calls carry, while the uid comes from the account.
  auto join = [](RawConnection& c, const std::string& name) {
    json account = c.Request("POST", "/v1/services/accounts", json{{"name", name}, {"password", "password1"}}.dump()).Json();
    json backend = c.Request("POST", "/v1/auth/anonymous", "{}", account["token"]).Json();
    return json{{"token", backend["token"]}, {"uid", account["uid"]}};
  };

  // The author signs up on one process, uploads on the other and shares on the first.
  json alice = join(ca, "alice");
  std::string file = FreshFileName(), text = LevelDocument();
  // The first process issued this token, so the second can accept it only by way of the store they
  // share.
  ASSERT_EQ(cb.Request("PUT", "/v1/storage/levels/" + file, text, alice["token"]).status, 200);
  json share = {{"level_name", "L"}, {"content", file}, {"user_name", "alice"}, {"size", text.size()},
                {"old_id", ""}, {"uid", alice["uid"]}};
  share.update(TrustedRun());
  std::string id = call(ca, "shareLevel", share, alice["token"])["result"];
  ASSERT_EQ(id.size(), 20u);
  // Listed once one of the processes has checked its run.
  ASSERT_TRUE(Eventually([&] { return call(ca, "downloadLevel", {{"level_id", id}}).contains("result"); }));
  // Both processes cache the list before the crowd arrives.
  for (RawConnection* c : servers) EXPECT_EQ(call(*c, "getNewReleaseLevels", json())["result"][0]["id"], id);

  constexpr int kPlayers = 20;
  // Each player uses both processes: joining and voting on one, downloading and rating the
  // difficulty on the other. Even and odd players swap the two.
  for (int i = 0; i < kPlayers; ++i) {
    RawConnection& c = *servers[i % 2];
    json p = join(c, "player" + std::to_string(i));
    EXPECT_EQ(call(*servers[(i + 1) % 2], "downloadLevel", {{"level_id", id}}, p["token"])["result"]["id"], id);
    // Every fourth player (0, 4, 8, 12, 16) sends rate 0, which gives the 5 dislikes and 15 likes
    // expected below.
    call(c, "rateLevel", {{"level_id", id}, {"rate", i % 4 == 0 ? 0 : 1}}, p["token"]);
    call(*servers[(i + 1) % 2], "rateDiff", {{"level_id", id}, {"index", i % 3 + 1}}, p["token"]);
  }
  for (RawConnection* c : servers) {
    EXPECT_TRUE(Eventually([&] {
      json rec = call(*c, "getNewReleaseLevels", json())["result"][0];
      // The counts must be exact, so an update lost between the processes fails here. The
      // downloadLevel polls before the crowd carried no token and are not among the 20 downloads.
      return rec["download"] == kPlayers && rec["like"] == 15 && rec["dislike"] == 5 && rec["diff_count"] == kPlayers;
    }));
  }
  // Whole answers are compared, so the order and every field must agree, not just the counts
  // checked above.
  EXPECT_EQ(call(ca, "getNewReleaseLevels", json()), call(cb, "getNewReleaseLevels", json()));
  // A level file cached by one process follows its owner's replacement made through the other.
  EXPECT_EQ(cb.Request("GET", "/v1/storage/levels/" + file).body, text);
  std::string replaced = LevelDocument();
  ASSERT_EQ(ca.Request("PUT", "/v1/storage/levels/" + file, replaced, alice["token"]).status, 200);
  // The read above left the old text with this process, so the new one shows only after word of
  // the change arrives. Hence the polling.
  EXPECT_TRUE(Eventually([&] { return cb.Request("GET", "/v1/storage/levels/" + file).body == replaced; }));
  EXPECT_EQ(call(ca, "getTopDownloadLevels", json()), call(cb, "getTopDownloadLevels", json()));
  EXPECT_EQ(call(ca, "getLevelInfoInList", {{"levels", {id}}}), call(cb, "getLevelInfoInList", {{"levels", {id}}}));
  EXPECT_EQ(a.Stop(), 0);
  EXPECT_EQ(b.Stop(), 0);
}

// Stores in two schemas of one database: the writes of one are no news to the other's cache.
TEST(PostgresStores, StoresInOtherSchemasLeaveEachOthersCachesAlone) {
  PostgresSchema mine, other;
  if (mine.Url().empty()) GTEST_SKIP() << mine.SkipReason();
  std::atomic<int> transactions{0};
  LiveServer first(
      [&](ServerSettings& s) {
        // Only the first server gets the counting store, so the second server's own transactions
        // never show in the count.
        auto open = s.openStore;
        s.openStore = [&transactions, open](const std::string& u, int n) {
          return std::make_unique<CountingStore>(open ? open(u, n) : OpenSqlDatabase(u, n), transactions);
        };
      },
      mine.Url());
  LiveServer second({}, other.Url());
  json alice = first.Join("alice");
  ASSERT_FALSE(first.ShareLevel(alice).empty());
  // Waits until the first server answers the list three times running without a store read. Before
  // that, a read would say nothing about the other schema.
  for (int i = 0, quiet = 0; i < 300 && quiet < 3; ++i) {
    int before = transactions.load();
    first.Call("getNewReleaseLevels", json());
    quiet = transactions.load() == before ? quiet + 1 : 0;
    std::this_thread::sleep_for(10ms);
  }
  int before = transactions.load();
  json bob = second.Join("bob");
  // Each of these shares changes the second server's lists. If its announcements crossed schemas,
  // the first server would drop its cached list and read the store again below.
  for (int i = 0; i < 3; ++i) ASSERT_FALSE(second.ShareLevel(bob).empty());
  std::this_thread::sleep_for(300ms);  // time for announcements to arrive, if any did
  for (int i = 0; i < 5; ++i) first.Call("getNewReleaseLevels", json());
  EXPECT_EQ(transactions.load(), before);
}

}  // namespace
}  // namespace umb::test
