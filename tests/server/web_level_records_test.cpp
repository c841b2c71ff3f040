// What the verifier adds to the web pages: boards of verified times, a player's records, hidden levels gone
// from every page, and the level picture drawn by the verifier program in its sandbox.
#include <gtest/gtest.h>
#include <httplib.h>

#include <chrono>
#include <nlohmann/json.hpp>
#include <thread>

#include "live_server.h"

namespace umb::test {
namespace {

using nlohmann::json;
using namespace std::chrono_literals;

// A status of 0 means no HTTP answer came back at all, so a failed connection cannot pass for a
// real reply. A header the reply lacks leaves its string empty.
struct Page {
  int status = 0;
  std::string body, type, retryAfter;
};

// Opens a new client for each request, so a page that changes between two calls changed on the
// server and not in some client state.
Page Get(LiveServer& live, const std::string& path) {
  httplib::Client c("127.0.0.1", live.Port());
  // A picture request may have to wait while another program draws, so a slow answer gets up to 60
  // seconds before it counts as none.
  c.set_read_timeout(60, 0);
  auto r = c.Get(path);
  if (!r) return {};
  return {r->status, r->body, r->get_header_value("Content-Type"), r->get_header_value("Retry-After")};
}

// A plain, case-sensitive substring test.
bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// The player's last run on the level once it has been checked.
bool Settled(LiveServer& live, const json& player, const json& level) {
  // Polls for up to 500 rounds of 20 ms, about ten seconds plus the calls themselves. A run that
  // is still missing, or is "verifying", keeps the loop going; any other state ends it, and only
  // "accepted" gives true.
  for (int i = 0; i < 500; ++i) {
    json b = live.Call("getLevelBoard", level, player["token"]).Json()["result"];
    if (b.is_object() && b["run"].is_object() && b["run"]["state"] != "verifying") return b["run"]["state"] == "accepted";
    std::this_thread::sleep_for(20ms);
  }
  // Running out of rounds counts as not accepted, so callers fail instead of hanging.
  return false;
}

bool Completes(LiveServer& live, const std::string& id, const json& player, std::int64_t frames) {
  json data = {{"level_id", id}, {"total_time", 3.0}, {"level_time", 3.0}, {"score", 2300.0}, {"uid", player["uid"]}};
  data.update(TrustedRun(frames));
  // The wait starts only after the run was taken with a 200; a refused run returns false at once.
  return live.Call("completeLevel", data, player["token"]).status == 200 &&
         Settled(live, player, {{"level_id", id}});
}

TEST(WebLevelRecords, BoardsAndRecordsFollowVerifiedTimes) {
  LiveServer live;
  json alice = live.Join("alice"), bob = live.Join("bob");
  std::string cave = live.ShareLevel(alice, "Dark Cave", "alice");  // the author's run of 60 frames opens the board
  ASSERT_FALSE(cave.empty());
  // Reading the page before Bob's run also gives the server the chance to cache it, so the second
  // read shows that the new time replaces the old page.
  Page before = Get(live, "/level/" + cave);
  ASSERT_TRUE(Has(before.body, "BEST TIMES"));
  EXPECT_TRUE(Has(before.body, "<span class=\"rank\">1</span><a class=\"who\" href=\"/player/alice\">alice</a>"
                               "<span class=\"time\">1.00</span>"))
      << before.body;

  // Bob's faster time reaches the cached page as soon as it is checked, and his own page.
  ASSERT_TRUE(Completes(live, cave, bob, 45));
  // No pause is needed here: Completes has already waited until the run was accepted.
  Page after = Get(live, "/level/" + cave);
  EXPECT_TRUE(Has(after.body, "<span class=\"rank\">1</span><a class=\"who\" href=\"/player/bob\">bob</a>"
                              "<span class=\"time\">0.75</span>"))
      << after.body;
  EXPECT_TRUE(Has(after.body, "<span class=\"rank\">2</span><a class=\"who\" href=\"/player/alice\">alice</a>"));

  // A run on a built-in level touches no level record: the checked time alone drops the cached player page.
  ASSERT_FALSE(Has(Get(live, "/player/bob").body, "Level 7"));
  // Proves the player page really is in the cache. Without this the later check could pass just
  // because the page was built for the first time.
  ASSERT_TRUE(live.Server().Core().Cache().Pages().Page("/player/bob"));
  // A built-in level is named by its number under "level", where a shared one uses "level_id";
  // Settled takes the same key to find its board.
  json builtin = {{"level", 7}, {"uid", bob["uid"]}};
  // 125 frames / 60 = 2.083, shown below as 2.08.
  builtin.update(TrustedRun(125));
  ASSERT_EQ(live.Call("submitLevelRun", builtin, bob["token"]).status, 200);
  ASSERT_TRUE(Settled(live, bob, {{"level", 7}}));
  Page bobs = Get(live, "/player/bob");
  ASSERT_EQ(bobs.status, 200);
  EXPECT_TRUE(Has(bobs.body, "RECORDS"));
  EXPECT_TRUE(Has(bobs.body, "href=\"/level/" + cave + "\">Dark Cave</a>"));
  EXPECT_TRUE(Has(bobs.body, "<span class=\"rank\">#1</span><span class=\"time\">0.75</span>"));
  EXPECT_TRUE(Has(bobs.body, "Level 7</span>"));
  EXPECT_TRUE(Has(bobs.body, "<span class=\"time\">2.08</span>"));
  // Alice's page must follow Bob's run too: her own time is still 1.00, but her rank has dropped
  // to #2.
  EXPECT_TRUE(Has(Get(live, "/player/alice").body, "<span class=\"rank\">#2</span><span class=\"time\">1.00</span>"));
}

TEST(WebLevelRecords, AHiddenLevelIsOnNoPage) {
  LiveServer live;
  json alice = live.Join("alice"), bob = live.Join("bob");
  std::string hidden = live.ShareLevel(alice, "Rude Name", "alice");
  std::string kept = live.ShareLevel(alice, "Fine Name", "alice");
  // Bob's accepted run puts the level on his page as a record, so hiding has to reach a player who
  // did not share it.
  ASSERT_TRUE(Completes(live, hidden, bob, 50));
  // The search word "name" matches both titles, so the result page still has a level to show after
  // the hiding.
  const std::string pages[] = {"/", "/player/alice", "/player/bob", "/search?q=name"};
  for (const auto& path : pages) Get(live, path);  // cached before the hiding
  ASSERT_TRUE(Has(Get(live, "/").body, "Rude Name"));
  ASSERT_EQ(Get(live, "/level/" + hidden).status, 200);

  ASSERT_TRUE(live.Server().Core().Moderation().Hide(hidden));
  // The level's own addresses answer as if it did not exist, the picture included.
  EXPECT_EQ(Get(live, "/level/" + hidden).status, 404);
  EXPECT_EQ(Get(live, "/level/" + hidden + "/picture.png").status, 404);
  for (const auto& path : pages) {
    Page p = Get(live, path);
    EXPECT_EQ(p.status, 200) << path;
    EXPECT_FALSE(Has(p.body, "Rude Name")) << path;
    // The id is looked for as well as the title, since a link could remain after the name is gone.
    EXPECT_FALSE(Has(p.body, hidden)) << path;
  }
  // The other level must still be listed; otherwise empty pages would pass the loop above.
  EXPECT_TRUE(Has(Get(live, "/").body, "Fine Name"));
  EXPECT_TRUE(Has(Get(live, "/player/alice").body, kept));

  // Hiding keeps the data: after Unhide the page is back and so is Bob's record on the level.
  ASSERT_TRUE(live.Server().Core().Moderation().Unhide(hidden));
  EXPECT_EQ(Get(live, "/level/" + hidden).status, 200);
  EXPECT_TRUE(Has(Get(live, "/player/bob").body, "Rude Name"));
}

// PNG bytes: the signature, then IHDR with the width and height as big-endian words.
std::pair<int, int> PngSize(const std::string& png) {
  // 24 bytes are the least that hold both sizes: 8 of signature, 4 of chunk length, 4 of chunk
  // type, then 4 each for width and height. Anything shorter or different gives {0, 0}, which
  // matches no real picture.
  if (png.size() < 24 || png.compare(0, 8, "\x89PNG\r\n\x1a\n") != 0 || png.compare(12, 4, "IHDR") != 0) return {0, 0};
  auto word = [&](std::size_t at) {
    int v = 0;
    // The cast keeps bytes from 0x80 up from turning negative where char is signed. For 640 the
    // bytes are 00 00 02 80, and 2 << 8 | 0x80 gives 640.
    for (std::size_t i = 0; i < 4; ++i) v = v << 8 | static_cast<unsigned char>(png[at + i]);
    return v;
  };
  return {word(16), word(20)};
}

TEST(WebLevelRecords, ThePictureIsDrawnByTheVerifierProgramAndKept) {
  // The callback changes the settings for this server only; here it names the program that draws.
  LiveServer live([](ServerSettings& s) { s.picturePath = UMB_VERIFIER_BIN; });
  json alice = live.Join("alice");
  std::string id = live.ShareLevel(alice, "Painted", "alice");
  ASSERT_FALSE(id.empty());
  Page level = Get(live, "/level/" + id);
  // The match stops after "?v=", so the test does not depend on the value that follows.
  EXPECT_TRUE(Has(level.body, "<img class=\"picture\" src=\"/level/" + id + "/picture.png?v=")) << level.body;

  Page picture = Get(live, "/level/" + id + "/picture.png");
  ASSERT_EQ(picture.status, 200) << picture.body;
  EXPECT_EQ(picture.type, "image/png");
  EXPECT_EQ(PngSize(picture.body), std::make_pair(640, 360));
  // A second request must give exactly the same bytes.
  EXPECT_EQ(Get(live, "/level/" + id + "/picture.png").body, picture.body);
  EXPECT_EQ(Get(live, "/level/0123456789abcdef0123/picture.png").status, 404);
}

TEST(WebLevelRecords, WithoutAProgramToDrawThePictureIsRefusedForNow) {
  LiveServer live([](ServerSettings& s) { s.picturePath = "/nonexistent/umbrafen-verify"; });
  json alice = live.Join("alice");
  std::string id = live.ShareLevel(alice, "Unpainted", "alice");
  ASSERT_FALSE(id.empty());
  Page picture = Get(live, "/level/" + id + "/picture.png");
  EXPECT_EQ(picture.status, 503);
  // atoi turns an absent header into 0, so this checks both that Retry-After is there and that it
  // asks for at least one second.
  EXPECT_GE(std::atoi(picture.retryAfter.c_str()), 1);
  EXPECT_EQ(Get(live, "/level/" + id).status, 200) << "the page itself does not need the picture";
}

}  // namespace
}  // namespace umb::test
