/*
 * Runs the online level calls against a live test server, once per store, and checks record
 * parsing on its own without a server. Two clients take part: author shares levels, and the
 * inherited client is the player for whom the AuthManager and FunctionManager singletons act.
 * Answers come through callbacks, so a test starts a call and then runs frames until a captured
 * variable is filled. The list cache, the clock in FunctionManager::Now and the once-a-run sync
 * flag belong to the whole process, so they have to be put back to a known state between tests.
 */
#include <algorithm>

#include "core/global_data_manager.h"
#include "online/auth_manager.h"
#include "online/completed_level_sync.h"
#include "online/function_manager.h"
#include "online_fixture.h"

namespace umb::test {
namespace {

using nlohmann::json;
using ListPtr = FunctionManager::ListPtr;

TEST(OnlineLevelDataTest, ParseTakesDefaultsAndDropsRecordsWithoutId) {
  // One record covers three cases: the user is left out and gets a default, diff is an integer and
  // is still taken as a float, and like is a fraction and falls back to 0 without spoiling the
  // record.
  auto rec = OnlineLevelData::Parse(json{{"id", "0a1b2c3d4e5f60718293"}, {"diff", 2}, {"download", 7}, {"like", 1.5}});
  ASSERT_TRUE(rec);
  EXPECT_EQ(rec->UserName, "anonymous");
  EXPECT_FLOAT_EQ(rec->Difficulty, 2.0f);
  EXPECT_EQ(rec->Downloads, 7);
  EXPECT_EQ(rec->Like, 0);  // integer fields are read strictly
  // Anything that is not an object, and an object whose id is missing, empty or not a string,
  // gives no record at all. Code that receives a record can therefore count on a non-empty Id.
  for (const json& bad : {json(1), json("x"), json::array(), json::object(), json{{"id", ""}}, json{{"id", 5}}})
    EXPECT_FALSE(OnlineLevelData::Parse(bad)) << bad.dump();
}

TEST(OnlineLevelDataTest, StoredEncodingHasTwelveKeysInOrderAndReadsBack) {
  // The values are given by position, so a change in the member order of OnlineLevelData changes
  // what this line means.
  OnlineLevelData d{"id1", "Cave", "ann", 3, 4, 2.5f, 2, 5, 1, 1700000000123, "file", 99};
  auto j = d.ToJson();
  std::vector<std::string> keys;
  for (auto it = j.begin(); it != j.end(); ++it) keys.push_back(it.key());
  // The order is part of the check. A plain nlohmann::json would sort the keys and start with
  // "data", so the encoding has to stay on the ordered type.
  EXPECT_EQ(keys, (std::vector<std::string>{"id", "name", "user", "download", "play", "diff", "diff_count", "like",
                                            "dislike", "date", "data", "size"}));
  EXPECT_TRUE(j["date"].is_number_float());  // integers go through double precision
  auto back = OnlineLevelData::ParseStored(nlohmann::ordered_json::parse(j.dump()));
  ASSERT_TRUE(back);
  // A double holds whole numbers exactly up to 2^53, about 9.0e15, so a date near 1.7e12 comes
  // back unchanged.
  EXPECT_EQ(back->UploadDate, 1700000000123);
  EXPECT_EQ(back->Name, "Cave");
  EXPECT_FLOAT_EQ(back->Difficulty, 2.5f);
  // Reading back is stricter than Parse: an id alone is enough for a server record, but not for a
  // stored one.
  EXPECT_FALSE(OnlineLevelData::ParseStored(nlohmann::ordered_json::parse(R"({"id":"x"})")));
}

TEST(FunctionManagerDecode, HostileListsKeepOnlyWellFormedRecordsAndAreBounded) {
  json list = json::array({1, "x", json::array(), json{{"name", "no id"}}, json{{"id", ""}}, json{{"id", "good"}}});
  ListPtr out = FunctionManager::FromTaskResultToData(list);
  ASSERT_EQ(out->size(), 1u);
  EXPECT_EQ((*out)[0].Id, "good");
  // The wrong outer type still gives a list object with nothing in it, not a null pointer, so
  // callers can dereference the result without asking.
  EXPECT_TRUE(FunctionManager::FromTaskResultToData(json{{"id", "a map, not a list"}})->empty());
  json huge = json::array();
  for (int i = 0; i < 5000; ++i) huge.push_back(json{{"id", "l" + std::to_string(i)}});
  // A list that is too long is cut at the limit and not refused as a whole.
  EXPECT_EQ(FunctionManager::FromTaskResultToData(huge)->size(), FunctionManager::kMaxRecordsPerAnswer);
}

// The clock stands still at _now and moves only through Advance, so the age of a cache entry is
// exact however long the server takes to answer.
class FunctionManagerTest : public OnlineFixture {
 protected:
  void SetUp() override {
    OnlineFixture::SetUp();
    if (!harness) return;
    GlobalDataManager::Instance().OnlineCacheLevels.clear();
    FunctionManager::Now = [this] { return _now; };
    author = harness->NewClient();
    author.Join("author");
  }
  void TearDown() override {
    // The clock set in SetUp captures this fixture, so it has to be replaced before the fixture is
    // destroyed; a later call would otherwise read a dead object.
    FunctionManager::Now = [] { return std::chrono::system_clock::now(); };
    GlobalDataManager::Instance().OnlineCacheLevels.clear();
    author = TestClient{};
    OnlineFixture::TearDown();
  }
  // Signs in through AuthManager and not only on the client, because FunctionManager looks at the
  // game's own sign-in state. An ASSERT in a helper leaves only the helper, so the calling test
  // goes on after a failure here.
  void SignInPlayer(const std::string& name) {
    ASSERT_TRUE(client.CreateAccount(name));
    std::optional<bool> ok;
    AuthManager::Instance().Login([&](bool r) { ok = r; });
    ASSERT_TRUE(RunUntil([&] { return ok.has_value(); }));
    ASSERT_TRUE(*ok);
  }
  // Null stands for "no answer yet", which works only because a failed fetch also answers with a
  // list object, an empty one. The result is null when the wait ends without an answer.
  ListPtr Await(const std::function<void(FunctionManager::ListCallback)>& start) {
    ListPtr got;
    start([&](ListPtr l) { got = l; });
    RunUntil([&] { return got != nullptr; });
    return got;
  }
  static std::vector<std::string> Ids(const ListPtr& l) {
    std::vector<std::string> ids;
    for (const auto& r : *l) ids.push_back(r.Id);
    return ids;
  }
  void Advance(int seconds) { _now += std::chrono::seconds(seconds); }

  TestClient author;
  std::chrono::system_clock::time_point _now = std::chrono::system_clock::now();
};

TEST_P(FunctionManagerTest, NewListIsCachedForSixtySecondsThenAskedAgain) {
  std::string first = author.ShareNewLevel("First");
  FunctionManager& fm = FunctionManager::Instance();
  ListPtr a = Await([&](auto cb) { fm.GetNewLevels(cb); });
  ASSERT_EQ(Ids(a), std::vector<std::string>{first});
  std::string second = author.ShareNewLevel("Second");

  // The entry was stored at the frozen start time, so it is exactly 60 seconds old here and still
  // counts as fresh. The one second added further down makes it 61, and the server is asked.
  Advance(60);
  ListPtr b;
  fm.GetNewLevels([&](ListPtr l) { b = l; });
  EXPECT_EQ(b, a);  // within the call, the cached object itself

  Advance(1);
  ListPtr c = Await([&](auto cb) { fm.GetNewLevels(cb); });
  // The newest level comes first, and the one shared while the cache was still fresh shows up only
  // now.
  EXPECT_EQ(Ids(c), (std::vector<std::string>{second, first}));
}

TEST_P(FunctionManagerTest, FailedFetchGivesAnEmptyListAndLeavesTheCache) {
  author.ShareNewLevel("Kept");
  FunctionManager& fm = FunctionManager::Instance();
  ListPtr top = Await([&](auto cb) { fm.GetTopDownloads(cb); });
  ASSERT_EQ(top->size(), 1u);
  author = TestClient{};
  harness.reset();  // the server is gone
  // Well past the lifetime of a cached list, so the call has to go to the server and fail.
  Advance(120);
  ListPtr failed = Await([&](auto cb) { fm.GetTopDownloads(cb); });
  ASSERT_NE(failed, nullptr);
  EXPECT_TRUE(failed->empty());
  // Compares pointers: the entry still holds the very list of the first answer, so the empty list
  // of the failure was handed out but not stored.
  EXPECT_EQ(GlobalDataManager::Instance().OnlineCacheLevels[FunctionManager::kTopDownloads]->Data, top);
}

TEST_P(FunctionManagerTest, LevelInfoByListMixesCacheAndServerInRequestedOrder) {
  std::string cached = author.ShareNewLevel("Cached");
  FunctionManager& fm = FunctionManager::Instance();
  // Fills the cache before the second level is shared, so that one id is known locally and the
  // other has to be fetched.
  Await([&](auto cb) { fm.GetNewLevels(cb); });
  std::string fresh = author.ShareNewLevel("Fresh");
  std::string unknown = "ffffffffffffffffffff";
  ListPtr got = Await([&](auto cb) { fm.GetLevelInfoByList({fresh, cached, unknown, cached}, 0, 50, cb); });
  // The answer follows the request: the unknown id is dropped without leaving a gap, and the id
  // asked for twice comes twice.
  EXPECT_EQ(Ids(got), (std::vector<std::string>{fresh, cached, cached}));
  // Only the fetched records go under "my_download".
  EXPECT_EQ(Ids(GlobalDataManager::Instance().OnlineCacheLevels[FunctionManager::kMyDownload]->Data),
            std::vector<std::string>{fresh});
  // By now both records are cached, one under the new list and one under "my_download", and the
  // order still follows the request.
  ListPtr all = Await([&](auto cb) { fm.GetLevelInfoByList({cached, fresh}, 0, 50, cb); });
  EXPECT_EQ(Ids(all), (std::vector<std::string>{cached, fresh}));
  ListPtr none = Await([&](auto cb) { fm.GetLevelInfoByList({}, 0, 50, cb); });
  EXPECT_TRUE(none->empty());
}

TEST_P(FunctionManagerTest, CompletionsWhileSignedOutAppendLocallyEachTime) {
  FunctionManager& fm = FunctionManager::Instance();
  int called = 0;
  fm.CompleteOnlineLevel("0a1b2c3d4e5f60718293", 10, 5, 2000, [&] { ++called; });
  fm.CompleteOnlineLevel("0a1b2c3d4e5f60718293", 10, 5, 2000, [&] { ++called; });
  // No frame has run since the calls, so both callbacks came from within them. The stored list
  // below holds the id twice, as the local append does not look for duplicates.
  EXPECT_EQ(called, 2);
  EXPECT_EQ(UserDefault::GetCompletedOnlineLevelString(), R"(["0a1b2c3d4e5f60718293","0a1b2c3d4e5f60718293"])");
  std::optional<std::string> synced;
  fm.SyncCompletedOnlineLevels([&](const std::string& t) { synced = t; });
  Frames(5);
  EXPECT_FALSE(synced);  // not signed in: nothing happens
}

TEST_P(FunctionManagerTest, SignedInCompletionAndSyncTakeTheServersList) {
  std::string a = author.ShareNewLevel("A");
  std::string b = author.ShareNewLevel("B");
  SignInPlayer("player");
  // The local list starts with one real level and one id the server does not know; only the real
  // one is in the merged answer.
  UserDefault::SetCompletedOnlineLevelString(json::array({b, "not-a-level"}).dump());
  FunctionManager& fm = FunctionManager::Instance();
  std::optional<std::string> merged;
  fm.SyncCompletedOnlineLevels([&](const std::string& t) { merged = t; });
  ASSERT_TRUE(RunUntil([&] { return merged.has_value(); }));
  EXPECT_EQ(*merged, json::array({b}).dump());
  bool done = false;
  fm.CompleteOnlineLevel(a, 30, 12, 2371, [&] { done = true; });
  ASSERT_TRUE(RunUntil([&] { return done; }));
  // The stored text is now the server's list, with the earlier level first and the new completion
  // after it.
  EXPECT_EQ(UserDefault::GetCompletedOnlineLevelString(), json::array({b, a}).dump());
  auto [ok, info] = author.Call("getLevelInfoInList", {{"levels", {a}}});
  ASSERT_TRUE(ok);
  EXPECT_EQ(info[0]["play"], 1);
}

TEST_P(FunctionManagerTest, TheLevelSyncRunsOncePerRunAndAgainAfterAFailedSilentSignIn) {
  // Counts sync calls by the line they leave among the captured ones. With position 0, rfind can
  // match only at the start of a line.
  auto syncCalls = [this] {
    return std::count_if(lines.begin(), lines.end(), [](const std::string& l) { return l.rfind("user id=", 0) == 0; });
  };
  // The flag outlives a single test, so an earlier sync would make the first trigger here do
  // nothing.
  CompletedLevelSync::Reset();
  // No stored identity: the silent sign-in fails and leaves the next trigger free to try.
  CompletedLevelSync::TrySyncCompletedLevels();
  Frames(5);
  EXPECT_FALSE(CompletedLevelSync::Synced());
  EXPECT_EQ(syncCalls(), 0);

  std::string a = author.ShareNewLevel("A");
  ASSERT_TRUE(client.CreateAccount("returning"));
  // Stores the identity by hand, without a login, so that the next trigger has something to sign
  // in with silently.
  UserDefault::SetUserId("g" + client.services->PlayerId());
  UserDefault::SetCompletedOnlineLevelString(json::array({a}).dump());
  CompletedLevelSync::TrySyncCompletedLevels();
  ASSERT_TRUE(RunUntil([&] { return syncCalls() == 1; }));
  Frames(20);
  CompletedLevelSync::TrySyncCompletedLevels();  // shown again in the same run
  Frames(20);
  EXPECT_EQ(syncCalls(), 1);
  EXPECT_TRUE(CompletedLevelSync::Synced());
  // The server got the local list (its answer may come after the frames above).
  EXPECT_TRUE(RunUntil([&] {
    return client.Call("getCompletedLevel", {{"uid", "g" + client.services->PlayerId()}}).second == json::array({a});
  }));
  CompletedLevelSync::Reset();
}

TEST_P(FunctionManagerTest, SyncOfAnEmptyServerListAnswersEmptyText) {
  SignInPlayer("newcomer");
  std::optional<std::string> merged;
  FunctionManager::Instance().SyncCompletedOnlineLevels([&](const std::string& t) { merged = t; });
  ASSERT_TRUE(RunUntil([&] { return merged.has_value(); }));
  // An empty list still answers, with the two characters of an empty JSON array and not with an
  // empty string.
  EXPECT_EQ(*merged, "[]");
}

TEST_P(FunctionManagerTest, OnceARunSyncSignsInSilentlyAndTriesAgainAfterAFailedSignIn) {
  CompletedLevelSync::Reset();
  std::string a = author.ShareNewLevel("A");
  std::string b = author.ShareNewLevel("B");
  client.Join("player");
  // Finished on another device: the server knows it, this one does not.
  ASSERT_TRUE(client.Call("completeLevel", {{"level_id", b}, {"total_time", 9}, {"level_time", 4}, {"score", 100},
                                            {"uid", client.Uid()}})
                  .first);
  UserDefault::SetCompletedOnlineLevelString(json::array({a, "ffffffffffffffffffff"}).dump());

  // No stored identity: the silent sign-in fails and the next visit tries again.
  CompletedLevelSync::TrySyncCompletedLevels();
  ASSERT_TRUE(RunUntil([] { return !CompletedLevelSync::Synced(); }));
  // The failed attempt leaves the local list as it was, including the id the server does not know.
  EXPECT_EQ(UserDefault::GetCompletedOnlineLevelString(), json::array({a, "ffffffffffffffffffff"}).dump());

  UserDefault::SetUserId(client.Uid());
  UserDefault::SetUserName("player");
  CompletedLevelSync::TrySyncCompletedLevels();
  // The server's own entry comes first and the local one is added after it.
  const std::string merged = json::array({b, a}).dump();  // the unknown id is not kept
  ASSERT_TRUE(RunUntil([&] { return UserDefault::GetCompletedOnlineLevelString() == merged; }));
  EXPECT_TRUE(CompletedLevelSync::Synced());

  // Once a run: later visits leave the list alone.
  UserDefault::SetCompletedOnlineLevelString("[]");
  CompletedLevelSync::TrySyncCompletedLevels();
  // Nothing signals that a call was not made, so real time and a few frames are given for a stray
  // answer to arrive. A second sync would bring both levels back into the emptied list.
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  Frames(5);
  EXPECT_EQ(UserDefault::GetCompletedOnlineLevelString(), "[]");
}

TEST_P(FunctionManagerTest, OnceARunSyncThatMergesToNothingClearsTheLocalList) {
  CompletedLevelSync::Reset();
  SignInPlayer("newcomer");
  UserDefault::SetCompletedOnlineLevelString(R"(["ffffffffffffffffffff"])");
  CompletedLevelSync::TrySyncCompletedLevels();
  // The empty answer is written over the local text too; it is not taken for a failure that leaves
  // the old list in place.
  ASSERT_TRUE(RunUntil([] { return UserDefault::GetCompletedOnlineLevelString() == "[]"; }));
}

TEST_P(FunctionManagerTest, VotesAnswerOnceAndRefusalsArriveAsFailureValues) {
  std::string id = author.ShareNewLevel("Votes");
  FunctionManager& fm = FunctionManager::Instance();
  // Signed out: the server refuses votes.
  std::optional<bool> rated;
  fm.RateLevel(id, true, [&](bool ok) { rated = ok; });
  ASSERT_TRUE(RunUntil([&] { return rated.has_value(); }));
  EXPECT_FALSE(*rated);

  SignInPlayer("voter");
  int calls = 0;
  std::string gotId;
  // A start value that neither answer below gives, so a callback that never ran cannot pass for
  // one.
  float diff = -1;
  fm.RateLevelDiff(id, 3, [&](const std::string& i, float d) {
    ++calls;
    gotId = i;
    diff = d;
  });
  ASSERT_TRUE(RunUntil([&] { return calls > 0; }));
  // Further frames give a second callback the chance to show itself before the count is checked.
  Frames(3);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(gotId, id);
  EXPECT_FLOAT_EQ(diff, 3.0f);
  fm.RateLevelDiff("ffffffffffffffffffff", 1, [&](const std::string& i, float d) {
    ++calls;
    gotId = i;
    diff = d;
  });
  ASSERT_TRUE(RunUntil([&] { return calls == 2; }));
  // A refusal comes as an empty id with 0, so the receiver has to look at the id before it uses
  // the number.
  EXPECT_EQ(gotId, "");
  EXPECT_FLOAT_EQ(diff, 0.0f);
}

TEST_P(FunctionManagerTest, ShareNeedsSignInAndReturnsTheNewId) {
  FunctionManager& fm = FunctionManager::Instance();
  std::optional<std::string> id;
  RecordedRun run;
  run.frames = 60;
  run.input = "10 down\n";
  fm.ShareLevel("Mine", "me", 10, "x", "", run, [&](const std::string& r) { id = r; });
  ASSERT_TRUE(id.has_value());  // at once, without a call
  EXPECT_EQ(*id, "");
  EXPECT_TRUE(Logged("User not login"));

  SignInPlayer("sharer");
  std::string key = NewFileName();
  std::string text = ValidLevelText();
  // The file has to be stored under its key before the share names it; the upload answers with the
  // number of bytes stored.
  ASSERT_EQ(client.Upload(key, text), static_cast<std::int64_t>(text.size()));
  // Cleared because the signed-out call already filled it, and the wait below would otherwise end
  // at once.
  id.reset();
  fm.ShareLevel("Mine", "sharer", static_cast<std::int64_t>(text.size()), key, "", run, [&](const std::string& r) { id = r; });
  ASSERT_TRUE(RunUntil([&] { return id.has_value(); }));
  EXPECT_EQ(id->size(), 20u);
  ASSERT_TRUE(client.WaitPublic(*id)) << "the verifier double trusts the run";
  std::optional<OnlineLevelData> rec;
  bool answered = false;
  fm.DownloadLevel(*id, [&](std::optional<OnlineLevelData> r) {
    rec = r;
    answered = true;
  });
  ASSERT_TRUE(RunUntil([&] { return answered; }));
  ASSERT_TRUE(rec);
  EXPECT_FALSE(rec->Data.empty()) << "the server's copy of the checked file";
  // The count already includes this very download.
  EXPECT_EQ(rec->Downloads, 1);
}

TEST_P(FunctionManagerTest, PagesAndSearchReachBeyondTheFirstList) {
  std::vector<std::string> ids;
  // 53 levels make one full page of 50 and a rest of 3. Only index 7 has a name that the text
  // search below can find.
  for (int i = 0; i < 53; ++i) ids.push_back(author.ShareNewLevel(i == 7 ? "Crystal Cave" : "Level " + std::to_string(i)));
  FunctionManager& fm = FunctionManager::Instance();
  ListPtr first = Await([&](auto cb) { fm.GetNewLevels(cb); });
  // The page is asked for by the number of rows already held, here 50, and not by a page number.
  ListPtr second = Await([&](auto cb) { fm.GetNewLevelsPage(static_cast<int>(first->size()), cb); });
  EXPECT_EQ(first->size(), 50u);
  ASSERT_EQ(second->size(), 3u);
  std::vector<std::string> both = Ids(first);
  for (const auto& id : Ids(second)) both.push_back(id);
  std::sort(both.begin(), both.end());
  std::vector<std::string> all = ids;
  std::sort(all.begin(), all.end());
  // Both sides are sorted because levels with the same date may come in either order. Equal lists
  // of 53 show that the pages neither overlap nor leave a level out.
  EXPECT_EQ(both, all);
  ListPtr found = Await([&](auto cb) { fm.SearchLevels("crystal", 0, cb); });
  EXPECT_EQ(Ids(found), std::vector<std::string>{ids[7]});
  // A full level id works as search text too and finds just that level.
  ListPtr byId = Await([&](auto cb) { fm.SearchLevels(ids[20], 0, cb); });
  EXPECT_EQ(Ids(byId), std::vector<std::string>{ids[20]});
}

INSTANTIATE_TEST_SUITE_P(Stores, FunctionManagerTest, ::testing::Values("sqlite", "postgres"), StoreName);

}  // namespace
}  // namespace umb::test
