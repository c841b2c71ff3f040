/*
 * Runs the level backend end to end through test clients: sharing, downloading, voting, listing,
 * completions, sign-in checks and file transfers. The usual path is that clients join, one of them
 * shares a level, others act on it, and Info reads the record back as a client sees it, so the
 * expectations rest on what the server answers. BackendSuite gives every test a harness of its
 * own, and the list at the bottom repeats the tests for each store. Tests that restart the server
 * let go of their clients first and then check what the stored data brings back.
 */
#include <algorithm>
#include <atomic>
#include <fstream>
#include <set>

#include "backend_suite.h"
#include "platform/backend/http_backend.h"
#include "server/level_validator.h"
#include "server/sql_database.h"

namespace umb::test {
namespace {

using nlohmann::json;

// Follows one level from the author's upload to another player's download and votes, then reads
// the counters from the author's side. ASSERT is used where later lines depend on the result,
// EXPECT where the test can usefully go on.
TEST_P(BackendSuite, TwoPlayerJourney) {
  TestClient a = harness->NewClient();
  TestClient b = harness->NewClient();
  a.Join("alice");
  b.Join("bob");
  ASSERT_TRUE(a.Call("login", {{"name", "Alice"}, {"platform", 1}, {"uid", a.Uid()}}).first);

  std::string file;
  std::string id = a.ShareNewLevel("Dark Cave", &file);
  ASSERT_FALSE(id.empty());

  auto [listed, fresh] = b.Call("getNewReleaseLevels");
  ASSERT_TRUE(listed);
  // The size has to be settled before fresh[0] is taken, because rec is a reference into this
  // list.
  ASSERT_EQ(fresh.size(), 1u);
  const json& rec = fresh[0];
  EXPECT_EQ(rec["id"], id);
  EXPECT_EQ(rec["name"], "Dark Cave");
  EXPECT_EQ(rec["user"], "alice");
  EXPECT_NE(rec["data"], file) << "players get the server's copy of the checked version";
  EXPECT_EQ(rec["size"], static_cast<std::int64_t>(a.ReadLocal(file).size()));
  // Being listed is not a download: the counter stays 0 here and becomes 1 only through the
  // downloadLevel call below.
  EXPECT_EQ(rec["download"], 0);

  // Downloading takes two steps. The function call counts the download and returns the record, and
  // its "data" field then names the file to fetch. The bytes are stored locally under the level
  // id, which is why ReadLocal(id) finds them.
  auto [got, downloaded] = b.Call("downloadLevel", {{"level_id", id}});
  ASSERT_TRUE(got);
  EXPECT_EQ(downloaded["download"], 1);
  ASSERT_TRUE(b.Download(downloaded["data"], id));
  EXPECT_EQ(b.ReadLocal(id), a.ReadLocal(file));
  // Equal bytes alone would not show that the level is usable, so the copy must also validate
  // under the default level key.
  EXPECT_TRUE(ValidateLevelText(b.ReadLocal(id), DefaultLevelKeyText(), nullptr));

  ASSERT_TRUE(b.Call("rateLevel", {{"level_id", id}, {"rate", 1}}).first);
  auto [voted, diff] = b.Call("rateDiff", {{"level_id", id}, {"index", 3}});
  ASSERT_TRUE(voted);
  EXPECT_EQ(diff["id"], id);
  // One vote of 3 gives an average of 3.0.
  EXPECT_DOUBLE_EQ(diff["diff"].get<double>(), 3.0);

  // Asked through the author's client, so the counts must have reached the server and are not just
  // echoed to the player who voted.
  json seen = Info(a, id);
  EXPECT_EQ(seen["download"], 1);
  EXPECT_EQ(seen["like"], 1);
  EXPECT_EQ(seen["dislike"], 0);
  EXPECT_EQ(seen["diff_count"], 1);
  EXPECT_DOUBLE_EQ(seen["diff"].get<double>(), 3.0);

  auto [topOk, top] = a.Call("getTopDownloadLevels");
  ASSERT_TRUE(topOk);
  ASSERT_EQ(top.size(), 1u);
  EXPECT_EQ(top[0]["id"], id);
}

// A repeated download or vote by the same player succeeds but must not be counted twice; for votes
// the latest one wins.
TEST_P(BackendSuite, VotesAndDownloadsCountOncePerPlayer) {
  TestClient a = harness->NewClient();
  TestClient b = harness->NewClient();
  TestClient c = harness->NewClient();
  a.Join("alice");
  b.Join("bob");
  c.Join("carol");
  std::string id = a.ShareNewLevel("Twice");
  ASSERT_FALSE(id.empty());

  // Both calls must succeed, yet together they add only 1 to the download count checked below.
  for (int i = 0; i < 2; ++i) ASSERT_TRUE(b.Call("downloadLevel", {{"level_id", id}}).first);
  ASSERT_TRUE(b.Call("rateLevel", {{"level_id", id}, {"rate", 1}}).first);
  ASSERT_TRUE(b.Call("rateLevel", {{"level_id", id}, {"rate", 0}}).first);  // replaces the like
  ASSERT_TRUE(b.Call("rateDiff", {{"level_id", id}, {"index", 3}}).first);
  ASSERT_TRUE(b.Call("rateDiff", {{"level_id", id}, {"index", 1}}).first);
  ASSERT_TRUE(c.Call("rateLevel", {{"level_id", id}, {"rate", 1}}).first);
  auto [ok, diff] = c.Call("rateDiff", {{"level_id", id}, {"index", 2}});
  ASSERT_TRUE(ok);
  // Bob's 3 was replaced by his 1 and Carol voted 2, so the average is (1 + 2) / 2 = 1.5. Had the
  // first vote stayed, it would be (3 + 1 + 2) / 3 = 2.0.
  EXPECT_DOUBLE_EQ(diff["diff"].get<double>(), 1.5);

  json rec = Info(a, id);
  EXPECT_EQ(rec["download"], 1);
  // Bob's like turned into a dislike and Carol's like stands, which leaves one of each from three
  // rateLevel calls.
  EXPECT_EQ(rec["like"], 1);
  EXPECT_EQ(rec["dislike"], 1);
  EXPECT_EQ(rec["diff_count"], 2);

  // Bad votes change nothing.
  for (const json& bad : {json{{"level_id", id}, {"rate", 2}}, json{{"level_id", id}, {"rate", "1"}},
                          json{{"level_id", "ffffffffffffffffffff"}, {"rate", 1}}, json{{"rate", 1}}})
    EXPECT_FALSE(c.Call("rateLevel", bad).first) << bad.dump();
  // Difficulty votes run from 1 to 3; 0 and 4 are the nearest values outside that range.
  for (int index : {0, 4, -1}) EXPECT_FALSE(c.Call("rateDiff", {{"level_id", id}, {"index", index}}).first);
  EXPECT_EQ(Info(a, id)["diff_count"], 2);
}

// Votes and their tallies are stored separately. Emptying the tallies while keeping the votes
// gives a database whose votes were never counted, and the server has to rebuild the sums from the
// votes when it starts.
TEST_P(BackendSuite, VotesCastBeforeTheTalliesAreCountedAtStart) {
  TestClient a = harness->NewClient();
  TestClient b = harness->NewClient();
  TestClient c = harness->NewClient();
  a.Join("alice");
  b.Join("bob");
  c.Join("carol");
  std::string id = a.ShareNewLevel("Old Votes");
  ASSERT_TRUE(b.Call("rateLevel", {{"level_id", id}, {"rate", 1}}).first);
  ASSERT_TRUE(c.Call("rateLevel", {{"level_id", id}, {"rate", 0}}).first);
  ASSERT_TRUE(b.Call("rateDiff", {{"level_id", id}, {"index", 3}}).first);
  ASSERT_TRUE(c.Call("rateDiff", {{"level_id", id}, {"index", 2}}).first);
  // The clients are let go before the tables are edited and the server restarts, so the reads
  // below go through a newly made client.
  a = b = c = TestClient{};
  {
    // The enclosing block ends the use of this store handle before Restart.
    auto db = harness->OpenStore();
    db->Transaction([](SqlSession& s) { s.Exec("DELETE FROM level_tallies"); });
  }
  harness->Restart();
  TestClient d = harness->NewClient();
  json rec = Info(d, id);
  EXPECT_EQ(rec["like"], 1);
  EXPECT_EQ(rec["dislike"], 1);
  EXPECT_EQ(rec["diff_count"], 2);
  // The rebuilt average comes from the votes 3 and 2: (3 + 2) / 2 = 2.5.
  EXPECT_DOUBLE_EQ(rec["diff"].get<double>(), 2.5);
  auto [ok, top] = d.Call("getTopDownloadLevels");
  ASSERT_TRUE(ok);
  ASSERT_EQ(top.size(), 1u);
  // The top list must carry the rebuilt counts too, not only the lookup by id.
  EXPECT_EQ(top[0]["like"], 1);
}

// Goes through the ways a caller can fail to be the player it claims to be: no backend session,
// another player's uid, no uid, no game account, a made-up token and a session that was signed
// out. Public reads stay open throughout.
TEST_P(BackendSuite, TokensAndUidAreChecked) {
  TestClient a = harness->NewClient();
  TestClient b = harness->NewClient();
  a.Join("alice");
  std::string id = a.ShareNewLevel("Mine");
  ASSERT_FALSE(id.empty());

  // No backend sign-in at all: calls that act for a player are refused, reads still work.
  ASSERT_TRUE(b.CreateAccount("bob"));
  EXPECT_FALSE(b.Call("login", {{"name", "bob"}, {"platform", 1}, {"uid", b.Uid()}}).first);
  EXPECT_FALSE(b.Call("rateLevel", {{"level_id", id}, {"rate", 0}}).first);
  EXPECT_TRUE(b.Call("getNewReleaseLevels").first);

  // From here on Bob has a valid session, so the refusals that follow are due to the uid and not
  // to a missing token.
  ASSERT_TRUE(b.SignInBackend());
  // A uid that is not the caller's own.
  EXPECT_FALSE(b.Call("login", {{"name", "x"}, {"platform", 1}, {"uid", a.Uid()}}).first);
  EXPECT_FALSE(b.Call("completeLevel", {{"level_id", id}, {"total_time", 1.0}, {"level_time", 1.0}, {"score", 5.0},
                                        {"uid", a.Uid()}})
                   .first);
  EXPECT_FALSE(b.Call("syncCompleteLevel", {{"levels", {id}}, {"uid", a.Uid()}}).first);
  EXPECT_FALSE(b.Call("getCompletedLevel", {{"uid", a.Uid()}}).first);
  EXPECT_FALSE(b.Call("login", {{"name", "x"}, {"platform", 1}}).first);  // missing uid

  // An anonymous account that never signed in to the game services has no "g" identity.
  TestClient anon = harness->NewClient();
  ASSERT_TRUE(anon.SignInBackend());
  EXPECT_FALSE(anon.Call("login", {{"name", "x"}, {"platform", 1}, {"uid", a.Uid()}}).first);
  // A player's stored document is closed to other accounts, not only the functions that take a
  // uid.
  EXPECT_FALSE(anon.GetJson("android/" + a.services->PlayerId()).first);

  // A wrong password and a forged token.
  TestClient forger = harness->NewClient();
  EXPECT_FALSE(forger.SignIn("alice", "password2"));
  // An unknown name has to fail just as a wrong password does.
  EXPECT_FALSE(forger.SignIn("nobody", "password1"));
  // The tokens can only be planted through the HTTP connection. The cast gives null for another
  // kind of backend, so the check below requires the embedded mode to use HttpBackend as well.
  auto conn = std::dynamic_pointer_cast<HttpBackend>(forger.backend);
  ASSERT_TRUE(conn);
  conn->Connection()->UpdateIdentity([](ConnectionIdentity& i) { i.backendToken = std::string(64, 'a'); });
  EXPECT_FALSE(forger.Call("rateLevel", {{"level_id", id}, {"rate", 0}}).first);
  conn->Connection()->UpdateIdentity([](ConnectionIdentity& i) { i.servicesToken = std::string(64, 'b'); });
  // With a made-up services token the backend sign-in itself fails, so no new backend token can
  // come out of it.
  EXPECT_FALSE(forger.SignInBackend());
  // Bob without a session and the forger both tried to cast a dislike; a count of 0 shows that the
  // refused calls left nothing behind.
  EXPECT_EQ(Info(a, id)["dislike"], 0);

  // Signing out ends the token on the server too.
  a.backend->SignOut();
  EXPECT_FALSE(a.Call("login", {{"name", "Alice"}, {"platform", 1}, {"uid", a.Uid()}}).first);
}

// Checks which uploads may become a level, what the server publishes from them, and who may
// replace a level or a file later on.
TEST_P(BackendSuite, ShareAcceptsOnlyOwnValidUploadedFiles) {
  TestClient a = harness->NewClient();
  TestClient b = harness->NewClient();
  a.Join("alice");
  b.Join("bob");
  std::string text = ValidLevelText();
  std::string file = NewFileName();
  // Upload gives the number of bytes stored, or -1 when it is refused.
  ASSERT_EQ(a.Upload(file, text), static_cast<std::int64_t>(text.size()));

  // Returns the level id, or an empty string when the call is refused. It sends the caller's own
  // uid every time, so a refusal below comes from the file, its size or the old id.
  auto share = [&](TestClient& c, const std::string& content, std::int64_t size, const std::string& oldId) {
    auto [ok, r] = c.Call("shareLevel", {{"level_name", "L"}, {"content", content}, {"user_name", "u"}, {"size", size},
                                         {"old_id", oldId}, {"uid", c.Uid()}, {"frames", 60}, {"recording", "10 down\n"}});
    return ok && r.is_string() ? r.get<std::string>() : std::string();
  };
  auto size = static_cast<std::int64_t>(text.size());
  EXPECT_EQ(share(a, NewFileName(), size, ""), "");      // never uploaded
  EXPECT_EQ(share(a, file, size + 1, ""), "");           // size differs
  EXPECT_EQ(share(b, file, size, ""), "");               // someone else's upload
  EXPECT_EQ(share(a, "../etc/passwd", size, ""), "");    // not a data key
  std::string id = share(a, file, size, "");
  ASSERT_FALSE(id.empty());
  // The record is read only after the level has become public, since sharing returns before the
  // check of its run has ended.
  ASSERT_TRUE(a.WaitPublic(id));
  std::int64_t firstDate = Info(a, id)["date"];
  // Players get the server's copy of the version that was checked, not the author's file itself.
  std::string published = Info(a, id)["data"];
  EXPECT_NE(published, file);
  ASSERT_TRUE(b.Download(published, "published"));
  EXPECT_EQ(b.ReadLocal("published"), text);

  // Re-sharing under the old id updates the level for its owner only.
  EXPECT_EQ(share(a, file, size, id), id);
  ASSERT_TRUE(a.WaitPublic(id));
  // The date must move strictly forward, not merely stay the same, when a level is shared again.
  EXPECT_GT(Info(a, id)["date"].get<std::int64_t>(), firstDate);
  std::string bFile = NewFileName();
  ASSERT_GT(b.Upload(bFile, ValidLevelText()), 0);
  // Bob's file is valid and his own, and the size matches, so the only thing wrong is that the old
  // id belongs to Alice.
  EXPECT_EQ(share(b, bFile, static_cast<std::int64_t>(b.ReadLocal(bFile).size()), id), "");
  EXPECT_NE(Info(a, id)["data"], published) << "a new version has a copy of its own";
  EXPECT_FALSE(b.Download(published, "old")) << "the copy of the old version is gone";
  EXPECT_EQ(b.Upload(Info(a, id)["data"], ValidLevelText()), -1) << "nobody replaces the server's copy";

  // Uploads: a name belongs to its first uploader; bad names, oversized and invalid documents are refused.
  EXPECT_EQ(b.Upload(file, ValidLevelText()), -1);
  EXPECT_EQ(a.ReadLocal(file), text);
  // Fetches the stored file again to see that the refused upload above did not replace its bytes.
  ASSERT_TRUE(b.Download(file, "check"));
  EXPECT_EQ(b.ReadLocal("check"), text);
  EXPECT_EQ(a.Upload("not-a-key", text), -1);
  // The JSON has the form of a level, but it is encoded under a different key and must therefore
  // be refused.
  std::string tampered = EncodeLevelText(R"({"objects":[],"tilemaps":[],"bg":1,"sub_bg":[]})", "another key");
  EXPECT_EQ(a.Upload(NewFileName(), tampered), -1);
  EXPECT_EQ(a.Upload(NewFileName(), "not base64 at all"), -1);
  EXPECT_EQ(a.Upload(NewFileName(), std::string(600 * 1024, 'A')), -1);
  EXPECT_FALSE(b.Download(NewFileName(), "missing"));
  EXPECT_EQ(a.ReadLocal("missing"), "");
  // A missing local file fails the upload.
  EXPECT_EQ(Await<std::int64_t>([&](auto cb) { a.backend->UploadFile("levels/" + NewFileName(), a.dir + "/none", nullptr, cb); }),
            -1);
}

// Calls UploadFile and DownloadFile directly, because the test needs to pass its own progress
// callbacks.
TEST_P(BackendSuite, ProgressReachesOneOnTransfers) {
  TestClient a = harness->NewClient();
  a.Join("alice");
  std::string file = NewFileName();
  std::string text = ValidLevelText();
  // The temporary stream is destroyed at the end of this statement, so the file is flushed and
  // closed before the upload reads it.
  std::ofstream(a.dir + "/" + file) << text;
  std::vector<float> up, down;
  auto size = Await<std::int64_t>([&](auto cb) {
    a.backend->UploadFile("levels/" + file, a.dir + "/" + file, [&](float f) { up.push_back(f); }, cb);
  });
  EXPECT_EQ(size, static_cast<std::int64_t>(text.size()));
  auto ok = Await<bool>([&](auto cb) {
    a.backend->DownloadFile("levels/" + file, a.dir + "/copy", [&](float f) { down.push_back(f); }, cb);
  });
  EXPECT_TRUE(ok.value_or(false));
  // Progress calls may still be waiting in the main-thread queue when the final callback has come.
  // They must run before the vectors are inspected.
  MainThreadQueue::Instance().Drain();
  ASSERT_FALSE(up.empty());
  ASSERT_FALSE(down.empty());
  EXPECT_FLOAT_EQ(up.back(), 1.0f);
  EXPECT_FLOAT_EQ(down.back(), 1.0f);
  // Progress may repeat a value but must never go back.
  EXPECT_TRUE(std::is_sorted(up.begin(), up.end()));
}

// Covers the lookup by a list of ids and the completion calls on three levels shared by one author
// and played by another.
TEST_P(BackendSuite, ListsAndCompletions) {
  TestClient a = harness->NewClient();
  TestClient b = harness->NewClient();
  a.Join("alice");
  b.Join("bob");
  std::vector<std::string> ids;
  for (int i = 0; i < 3; ++i) ids.push_back(a.ShareNewLevel("L" + std::to_string(i)));
  for (const auto& id : ids) ASSERT_FALSE(id.empty());

  auto [ok, fresh] = b.Call("getNewReleaseLevels");
  ASSERT_TRUE(ok);
  ASSERT_EQ(fresh.size(), 3u);
  EXPECT_EQ(fresh[0]["id"], ids[2]);  // newest first

  // Requested order, unknown ids left out, duplicates once, offset and limit over the requested ids.
  auto [infoOk, info] = b.Call("getLevelInfoInList",
                               {{"levels", {ids[1], "0123456789abcdef0123", ids[0], ids[1]}}, {"offset", 0}, {"limit", 0}});
  ASSERT_TRUE(infoOk);
  // Four ids were requested, one unknown and one repeated, which leaves two records. The limit of
  // 0 did not cut the list.
  ASSERT_EQ(info.size(), 2u);
  EXPECT_EQ(info[0]["id"], ids[1]);
  EXPECT_EQ(info[1]["id"], ids[0]);
  auto [pageOk, page] = b.Call("getLevelInfoInList", {{"levels", {ids[0], ids[1], ids[2]}}, {"offset", 1}, {"limit", 1}});
  ASSERT_TRUE(pageOk);
  ASSERT_EQ(page.size(), 1u);
  // Offset 1 skips ids[0] and limit 1 stops before ids[2], so only the middle level is left.
  EXPECT_EQ(page[0]["id"], ids[1]);
  auto [emptyOk, none] = b.Call("getLevelInfoInList", {{"levels", json::array()}, {"offset", 0}, {"limit", 10}});
  EXPECT_TRUE(emptyOk);
  EXPECT_TRUE(none.empty());
  EXPECT_FALSE(b.Call("getLevelInfoInList", {{"levels", std::vector<std::string>(201, ids[0])}}).first);

  // Completions: reported, merged with a local list, listed; plays count once per player.
  auto [doneOk, done] = b.Call("completeLevel", {{"level_id", ids[0]}, {"total_time", 30.5}, {"level_time", 12.0},
                                                 {"score", 2371.0}, {"uid", b.Uid()}});
  ASSERT_TRUE(doneOk);
  EXPECT_EQ(done, json::array({ids[0]}));
  // The same player finishes the same level again; "play" below must still be 1.
  ASSERT_TRUE(b.Call("completeLevel", {{"level_id", ids[0]}, {"total_time", 40.0}, {"level_time", 10.0},
                                       {"score", 2380.0}, {"uid", b.Uid()}})
                  .first);
  auto [syncOk, merged] = b.Call("syncCompleteLevel", {{"levels", {ids[2], "0123456789abcdef0123", ids[0], ids[2]}},
                                                       {"uid", b.Uid()}});
  ASSERT_TRUE(syncOk);
  // The server already knew ids[0] and the local list adds ids[2]. The unknown id is dropped and
  // the repeated one appears once.
  EXPECT_EQ(merged, json::array({ids[0], ids[2]}));
  auto [listOk, listed] = b.Call("getCompletedLevel", {{"uid", b.Uid()}});
  ASSERT_TRUE(listOk);
  // Reading the list back shows that the merge was stored and not only returned.
  EXPECT_EQ(listed, merged);
  EXPECT_EQ(Info(a, ids[0])["play"], 1);
  EXPECT_EQ(Info(a, ids[1])["play"], 0);
  EXPECT_FALSE(b.Call("completeLevel", {{"level_id", ids[0]}, {"total_time", "x"}, {"level_time", 1.0},
                                        {"score", 1.0}, {"uid", b.Uid()}})
                   .first);
  EXPECT_FALSE(b.Call("noSuchFunction", json::object()).first);
}

// Fifty full chains overlap, and every count must still be exact: a lost update or a vote counted
// twice shows up in the sums at the end.
TEST_P(BackendSuite, FiftyClientsAtOnceLeaveExactCounts) {
  TestClient owner = harness->NewClient();
  owner.Join("owner");
  std::string id = owner.ShareNewLevel("Crowded");
  ASSERT_FALSE(id.empty());

  constexpr int kClients = 50;
  std::vector<TestClient> clients;
  // The vector is filled completely before the next loop takes pointers to its elements. Adding a
  // client after that could move the elements and leave the callbacks with dangling pointers.
  for (int i = 0; i < kClients; ++i) clients.push_back(harness->NewClient());
  std::atomic<int> finished{0}, failures{0};
  // Sized up front so that each chain writes its own slot and the vector never grows while chains
  // are running.
  std::vector<std::string> shared(kClients);
  // Each client runs its whole chain at once with the others: account, sign-in, upload, share, download, votes.
  for (int i = 0; i < kClients; ++i) {
    TestClient* c = &clients[i];
    // A failed chain also counts as finished, so the wait below ends promptly instead of running
    // into its time limit. The failure is counted first, so that the failure count is complete
    // once all 50 chains are finished.
    auto fail = [&failures, &finished] {
      ++failures;
      ++finished;
    };
    std::string file = NewFileName();
    std::string text = ValidLevelText();
    std::ofstream(c->dir + "/" + file) << text;
    // The callbacks outlive this loop iteration, so they copy its locals, such as the file name
    // and the client pointer. Only the counters and the result vector, which belong to the whole
    // test, are held by reference.
    c->services->CreateAccount("player" + std::to_string(i), "password1", [=, &shared, &finished](bool ok) {
      if (!ok) return fail();
      c->backend->SignInAnonymously([=, &shared, &finished](bool ok2, const std::string&) {
        if (!ok2) return fail();
        c->backend->UploadFile("levels/" + file, c->dir + "/" + file, nullptr, [=, &shared, &finished](std::int64_t size) {
          if (size <= 0) return fail();
          json share = {{"level_name", "P"}, {"content", file}, {"user_name", "p"}, {"size", size}, {"old_id", ""},
                        {"uid", c->Uid()}, {"frames", 60}, {"recording", "10 down\n"}};
          c->backend->CallFunction("shareLevel", share, [=, &shared, &finished](bool ok3, const json& r) {
            if (!ok3) return fail();
            shared[i] = r.get<std::string>();
            c->backend->CallFunction("downloadLevel", {{"level_id", id}}, [=, &finished](bool ok4, const json&) {
              if (!ok4) return fail();
              // Even clients dislike and odd ones like, which splits the 50 votes into 25 and 25.
              c->backend->CallFunction("rateLevel", {{"level_id", id}, {"rate", i % 2}}, [=, &finished](bool ok5, const json&) {
                if (!ok5) return fail();
                c->backend->CallFunction("rateDiff", {{"level_id", id}, {"index", i % 3 + 1}},
                                         [=, &finished](bool ok6, const json&) {
                                           if (!ok6) return fail();
                                           ++finished;
                                         });
              });
            });
          });
        });
      });
    });
  }
  ASSERT_TRUE(DrainUntil([&] { return finished.load() == kClients; }, std::chrono::seconds(60)));
  ASSERT_EQ(failures.load(), 0);

  json rec = Info(owner, id);
  EXPECT_EQ(rec["download"], kClients);
  EXPECT_EQ(rec["like"], kClients / 2);
  EXPECT_EQ(rec["dislike"], kClients / 2);
  EXPECT_EQ(rec["diff_count"], kClients);
  // 17 votes of 1, 17 of 2, 16 of 3.
  EXPECT_NEAR(rec["diff"].get<double>(), (17 * 1 + 17 * 2 + 16 * 3) / 50.0, 1e-9);
  // The set drops repeats, so 50 entries mean that no two concurrent shares received the same id.
  std::set<std::string> unique(shared.begin(), shared.end());
  EXPECT_EQ(unique.size(), static_cast<std::size_t>(kClients));
  // Each share is listed once its run has been checked.
  for (std::size_t i = 0; i < clients.size(); ++i) ASSERT_TRUE(clients[i].WaitPublic(shared[i]));
  auto [ok, fresh] = owner.Call("getNewReleaseLevels");
  ASSERT_TRUE(ok);
  // With the owner's level there are 51 public levels, one more than the list returns.
  EXPECT_EQ(fresh.size(), 50u);  // the list is bounded
}

// Records, votes, accounts, sessions and player documents must survive a server restart. The inner
// block ends the clients first; only their folders and the names to compare live on outside it.
TEST_P(BackendSuite, RestartKeepsEverything) {
  std::string aDir, bDir, id, file;
  {
    TestClient a = harness->NewClient();
    TestClient b = harness->NewClient();
    aDir = a.dir;
    bDir = b.dir;
    a.Join("alice");
    b.Join("bob");
    id = a.ShareNewLevel("Lasting", &file);
    ASSERT_FALSE(id.empty());
    // Reuses the variable: it held the author's file name and from here on holds the published
    // one, which is compared after the restart.
    file = Info(b, id)["data"];  // the server's copy that players download
    ASSERT_TRUE(b.Call("downloadLevel", {{"level_id", id}}).first);
    ASSERT_TRUE(b.Call("rateLevel", {{"level_id", id}, {"rate", 1}}).first);
    ASSERT_TRUE(b.Call("rateDiff", {{"level_id", id}, {"index", 2}}).first);
    ASSERT_TRUE(a.SetJson("android/" + a.services->PlayerId(), R"({"23":"7"})"));
    // Runs callbacks that are still queued while the clients they may refer to exist.
    MainThreadQueue::Instance().Drain();
  }
  harness->Restart();
  // Opening the same folder again is what lets the new client pick up the kept session.
  TestClient a = harness->NewClient(aDir);
  TestClient b = harness->NewClient(bDir);
  // The sessions were kept in the data folders: both are still signed in.
  ASSERT_TRUE(a.backend->CurrentAccount().has_value());
  EXPECT_EQ(a.backend->CurrentAccount()->id, a.Uid());
  EXPECT_TRUE(a.Call("login", {{"name", "alice"}, {"platform", 1}, {"uid", a.Uid()}}).first);
  json rec = Info(b, id);
  EXPECT_EQ(rec["download"], 1);
  EXPECT_EQ(rec["like"], 1);
  EXPECT_EQ(rec["diff_count"], 1);
  EXPECT_EQ(rec["data"], file);
  auto [ok, value] = a.GetJson("android/" + a.services->PlayerId());
  ASSERT_TRUE(ok);
  EXPECT_EQ(value, json::parse(R"({"23":"7"})"));
  // A fresh sign-in shows that the account itself was stored, apart from the session kept on the
  // client.
  EXPECT_TRUE(b.SignIn("bob"));
}

// This also runs the BackendSuite tests of other files linked into the same program, so they need
// no instantiation of their own. ModeName uses the value unchanged as the test name suffix, so a
// new value may contain only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Stores, BackendSuite, ::testing::Values("sqlite", "embedded", "postgres"), ModeName);

}  // namespace
}  // namespace umb::test
