/*
 * Checks how levels are found: by words of their name, by id, and by paging through the new and
 * top lists. One test calls the word splitter directly; the others share levels through a client,
 * call the server's functions and compare the ids and their order. Some tests also edit the tables
 * through the harness, to force ties or to empty the word index before a restart.
 */
#include <set>

#include "backend_suite.h"
#include "server/level_functions.h"
#include "server/level_search_index.h"
#include "server/sql_database.h"

namespace umb::test {
namespace {

using nlohmann::json;

// Reduces a reply to its ids so that order and content can be compared at once. A reply that is
// not an array gives an empty list, and a record without an id gives an empty string, which then
// spoils the comparison.
std::vector<std::string> Ids(const json& list) {
  std::vector<std::string> ids;
  if (list.is_array())
    for (const auto& r : list) ids.push_back(r.value("id", ""));
  return ids;
}

TEST(LevelSearchIndexWords, LowerCasedDistinctRunsOfLettersAndDigits) {
  // The second "crystal" differs only in case and is dropped, while the words keep the order in
  // which they first appear. The hyphen separates "cave" from "2".
  EXPECT_EQ(LevelSearchIndex::Words("Crystal  CAVE-2, crystal!"), (std::vector<std::string>{"crystal", "cave", "2"}));
  // C3 B6 is the UTF-8 form of o with an umlaut. These bytes stay inside the word unchanged; only
  // the ASCII H is lower-cased.
  EXPECT_EQ(LevelSearchIndex::Words("H\xC3\xB6hle"), std::vector<std::string>{"h\xC3\xB6hle"});
  EXPECT_TRUE(LevelSearchIndex::Words(" -- !! ").empty());
}

TEST_P(BackendSuite, SearchFindsByIdOrByEveryWordOfTheNameNewestFirst) {
  TestClient a = harness->NewClient();
  a.Join("alice");
  std::string cave = a.ShareNewLevel("Crystal Cave");
  std::string caves = a.ShareNewLevel("Dark cave of crystal");
  std::string other = a.ShareNewLevel("Sky Run");
  TestClient guest = harness->NewClient();  // no sign-in: searching is open like the lists

  // The extra fields are taken by value, so adding the query does not alter the caller's object.
  auto search = [&](const std::string& q, json extra = json::object()) {
    extra["query"] = q;
    auto [ok, list] = guest.Call("searchLevels", extra);
    EXPECT_TRUE(ok) << q;
    return Ids(list);
  };
  // Both names contain the word, and the level shared later comes first.
  EXPECT_EQ(search("crystal"), (std::vector<std::string>{caves, cave}));
  EXPECT_EQ(search("CAVE crystal"), (std::vector<std::string>{caves, cave}));
  EXPECT_EQ(search("dark crystal"), std::vector<std::string>{caves});
  EXPECT_EQ(search("cav"), std::vector<std::string>{});  // whole words only
  EXPECT_EQ(search(other), std::vector<std::string>{other});
  // A blank query is accepted and finds nothing, unlike the missing query below, which is refused.
  EXPECT_EQ(search("  "), std::vector<std::string>{});
  // The full result is caves, cave; skipping one and taking one leaves cave.
  EXPECT_EQ(search("crystal", {{"offset", 1}, {"limit", 1}}), std::vector<std::string>{cave});

  for (const json& bad : {json{{"query", 5}}, json{{"query", std::string(65, 'a')}}, json{{"query", "a"}, {"limit", 51}},
                          json{{"query", "a"}, {"offset", -1}}, json::object()})
    EXPECT_FALSE(guest.Call("searchLevels", bad).first) << bad.dump();
}

TEST_P(BackendSuite, ReshareMovesTheLevelToItsNewNameWords) {
  TestClient a = harness->NewClient();
  a.Join("alice");
  std::string file;
  std::string id = a.ShareNewLevel("Old Name", &file);
  std::string text = ValidLevelText();
  ASSERT_GT(a.Upload(file, text), 0);
  // Calls the function directly because it has to pass old_id, which makes this a new version of
  // the level and not a second level.
  ASSERT_TRUE(a.Call("shareLevel", {{"level_name", "New Title"}, {"content", file}, {"user_name", "alice"},
                                    {"size", text.size()}, {"old_id", id}, {"uid", a.Uid()}, {"frames", 60},
                                    {"recording", "10 down\n"}})
                  .first);
  ASSERT_TRUE(a.WaitPublic(id));
  // The words of the old name must leave the index, or the level would still be found under a name
  // it no longer has.
  EXPECT_TRUE(a.Call("searchLevels", {{"query", "old"}}).second.empty());
  EXPECT_EQ(Ids(a.Call("searchLevels", {{"query", "title"}}).second), std::vector<std::string>{id});
}

TEST_P(BackendSuite, NewAndTopListsPageWithOffsetAndLimit) {
  TestClient a = harness->NewClient();
  a.Join("alice");
  std::set<std::string> shared;
  // 53 levels fill more than the default page of 50, and pages of 20 split them into 20, 20 and
  // 13.
  for (int i = 0; i < 53; ++i) shared.insert(a.ShareNewLevel("Level " + std::to_string(i)));
  auto [ok, first] = a.Call("getNewReleaseLevels");  // without data: the first page, as before
  ASSERT_TRUE(ok);
  EXPECT_EQ(first.size(), 50u);

  // Pages of 20 read back every level once, newest first, whatever ties the dates and counts hold.
  auto pages = [&](const char* function) {
    json all = json::array();
    for (int offset = 0; offset < 60; offset += 20) {
      auto [okPage, page] = a.Call(function, {{"offset", offset}, {"limit", 20}});
      EXPECT_TRUE(okPage) << function << " " << offset;
      for (const auto& r : page) all.push_back(r);
    }
    return all;
  };
  // Both comparisons are needed: the set would hide a level that appears twice, and the count
  // alone would hide one repeated level standing in for a missing one.
  auto checkCover = [&](const json& all, const char* what) {
    std::vector<std::string> ids = Ids(all);
    EXPECT_EQ(std::set<std::string>(ids.begin(), ids.end()), shared) << what;
    EXPECT_EQ(ids.size(), shared.size()) << what;
    for (std::size_t i = 1; i < all.size(); ++i)
      EXPECT_GE(all[i - 1]["date"].get<std::int64_t>(), all[i]["date"].get<std::int64_t>()) << what << " " << i;
  };
  json news = pages("getNewReleaseLevels");
  checkCover(news, "new");
  std::vector<std::string> newIds = Ids(news);
  // The default page must equal the first 50 of the 53 paged ids, in the same order.
  newIds.resize(50);
  EXPECT_EQ(Ids(first), newIds);
  {
    auto db = harness->OpenStore();
    // With every date and count equal, the order rests on the tie-break alone. If it changed
    // between calls, pages could repeat some levels and skip others.
    db->Transaction([](SqlSession& s) { s.Exec("UPDATE levels SET date = 1000, downloads = 7"); });
  }
  checkCover(pages("getNewReleaseLevels"), "new, one date");
  checkCover(pages("getTopDownloadLevels"), "top, one date and count");

  auto [ok3, top] = a.Call("getTopDownloadLevels", {{"offset", 52}});
  ASSERT_TRUE(ok3);
  // Offset 52 skips all but the last of the 53 levels.
  EXPECT_EQ(top.size(), 1u);
  EXPECT_FALSE(a.Call("getNewReleaseLevels", {{"offset", LevelFunctions::kMaxListOffset + 1}}).first);
  EXPECT_FALSE(a.Call("getTopDownloadLevels", {{"limit", 0}}).first);
}

// Emptying level_words leaves a level that is stored but not indexed; the server must index it on
// the next start for the search to find it.
TEST_P(BackendSuite, LevelsSharedBeforeTheIndexAreIndexedAtStart) {
  TestClient a = harness->NewClient();
  a.Join("alice");
  std::string id = a.ShareNewLevel("Ancient Ruins");
  a = TestClient{};
  {
    auto db = harness->OpenStore();
    db->Transaction([](SqlSession& s) { s.Exec("DELETE FROM level_words"); });
  }
  harness->Restart();
  TestClient b = harness->NewClient();
  EXPECT_EQ(Ids(b.Call("searchLevels", {{"query", "ruins"}}).second), std::vector<std::string>{id});
}

}  // namespace
}  // namespace umb::test
