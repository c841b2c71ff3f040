// The server's web pages over the real server on loopback: escaping, 404s, caching and the page rate limit.
#include <gtest/gtest.h>
#include <httplib.h>

#include <nlohmann/json.hpp>

#include "live_server.h"
#include "server/html_text.h"

namespace umb::test {
namespace {

using nlohmann::json;

// As long as no answer arrives the status stays 0, which no expectation below accepts.
struct Page {
  int status = 0;
  std::string body, type, policy, retryAfter;
};

// The client does not follow redirects unless told to, so a 303 reaches the test as it was sent.
Page Get(LiveServer& live, const std::string& path) {
  httplib::Client c("127.0.0.1", live.Port());
  auto r = c.Get(path);
  if (!r) return {};
  return {r->status, r->body, r->get_header_value("Content-Type"), r->get_header_value("Content-Security-Policy"),
          r->get_header_value("Retry-After")};
}

TEST(HtmlText, EscapesMarkupAndReplacesWhatCannotShow) {
  // EF BF BD is U+FFFD, the replacement character, in UTF-8. Malformed input gets one for each
  // byte, so the overlong pair gives two and the surrogate three, while C2 85 is a well-formed
  // pair and gives a single one. The literal before "b" is split because a hex escape would
  // otherwise take the b as another digit.
  struct Case {
    std::string in, out;
  } cases[] = {
      {"<script>alert(1)</script>", "&lt;script&gt;alert(1)&lt;/script&gt;"},
      {"a&b \"q\" 'x'", "a&amp;b &quot;q&quot; &#39;x&#39;"},
      {std::string("tab\there\x1b[31m\x7f", 14), "tab\xEF\xBF\xBDhere\xEF\xBF\xBD[31m\xEF\xBF\xBD"},
      {"caf\xC3\xA9 \xE2\x98\x85 \xF0\x9F\x98\x80", "caf\xC3\xA9 \xE2\x98\x85 \xF0\x9F\x98\x80"},  // UTF-8 stays
      {"\xC2\x85", "\xEF\xBF\xBD"},                                                      // a C1 control
      {"\xC0\xBC" "b", "\xEF\xBF\xBD\xEF\xBF\xBD" "b"},  // an overlong '<' is not a '<'
      {"\xED\xA0\x80", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},  // a surrogate
      {"cut \xE2\x98", "cut \xEF\xBF\xBD\xEF\xBF\xBD"},
  };
  for (const auto& c : cases) EXPECT_EQ(HtmlText::Escape(c.in), c.out) << c.in;
  // The slash must be encoded too, or a name containing one would split into two path segments.
  EXPECT_EQ(HtmlText::PathSegment("a b/<c>%"), "a%20b%2F%3Cc%3E%25");
}

TEST(WebPages, PlayerTextShowsAsTextOnEveryPage) {
  LiveServer live;
  json alice = live.Join("alice");
  // The markup sits in both texts a player can choose, the level's name and its author's, because
  // each is shown in different places.
  std::string evil = live.ShareLevel(alice, "<script>alert(1)</script>", "<img src=x onerror=alert(2)>");
  std::string plain = live.ShareLevel(alice, "Dark Cave", "alice");
  ASSERT_FALSE(evil.empty());
  ASSERT_FALSE(plain.empty());

  // The last path is the author's player page with the name percent-encoded. Its parentheses are
  // left bare, and the server must accept that as well as the fully encoded form it writes in its
  // own links.
  const std::string paths[] = {"/", "/level/" + evil, "/search?q=script", "/player/%3Cimg%20src%3Dx%20onerror%3Dalert(2)%3E"};
  for (const auto& path : paths) {
    Page p = Get(live, path);
    ASSERT_EQ(p.status, 200) << path;
    EXPECT_EQ(p.type, "text/html; charset=utf-8");
    EXPECT_NE(p.policy.find("default-src 'none'"), std::string::npos);
    // The tag is searched without its closing bracket, so a script tag with attributes would be
    // found too.
    EXPECT_EQ(p.body.find("<script"), std::string::npos) << path;
    EXPECT_EQ(p.body.find("<img src=x"), std::string::npos) << path;
    // The escaped name must be present; a page that simply left the level out would pass the two
    // checks before this one.
    EXPECT_NE(p.body.find("&lt;script&gt;alert(1)&lt;/script&gt;"), std::string::npos) << path;
  }
  Page home = Get(live, "/");
  EXPECT_NE(home.body.find("href=\"/level/" + plain + "\">Dark Cave</a>"), std::string::npos);
  // In a link the name goes through path encoding and not HTML escaping: "(2)" becomes %282%29.
  EXPECT_NE(home.body.find("href=\"/player/%3Cimg%20src%3Dx%20onerror%3Dalert%282%29%3E\""), std::string::npos);

  Page level = Get(live, "/level/" + plain);
  EXPECT_NE(level.body.find("href=\"umbrafen://level/" + plain + "\">Play in Umbrafen</a>"), std::string::npos);
  EXPECT_NE(Get(live, "/player/alice").body.find("Dark Cave"), std::string::npos);
  Page css = Get(live, "/site.css");
  EXPECT_EQ(css.status, 200);
  EXPECT_EQ(css.type, "text/css; charset=utf-8");
}

TEST(WebPages, UnknownThingsAreA404PageAndTheApiStaysJson) {
  LiveServer live;
  json alice = live.Join("alice");
  live.ShareLevel(alice);
  // Covers a well-formed id that names no level, an id that is not hex, an unknown player, a path
  // with no page and an overlong id of 80 characters. All must get the same HTML page.
  for (const std::string& path : std::vector<std::string>{"/level/0123456789abcdef0123", "/level/nothex", "/player/nobody", "/nope/deeper",
                                  "/level/" + std::string(80, 'a')}) {
    Page p = Get(live, path);
    EXPECT_EQ(p.status, 404) << path;
    EXPECT_EQ(p.type, "text/html; charset=utf-8") << path;
    EXPECT_NE(p.body.find("Not found"), std::string::npos) << path;
  }
  // A player with an account but no shared level has a page of their own.
  live.Join("bob");
  EXPECT_EQ(Get(live, "/player/bob").status, 200);
  // An unknown path under /v1 answers with a JSON error, as an API client could not read the HTML
  // page.
  Reply api = live.Send("GET", "/v1/nope");
  EXPECT_EQ(api.status, 404);
  EXPECT_TRUE(api.Json().contains("error"));
  EXPECT_EQ(live.Send("POST", "/").status, 405);
  // An empty search is redirected and not run as a query.
  EXPECT_EQ(Get(live, "/search?q=").status, 303);
  // 65 characters are too many for a search, and the refusal is still an HTML page because a
  // browser will show it.
  Page tooLong = Get(live, "/search?q=" + std::string(65, 'x'));
  EXPECT_EQ(tooLong.status, 400);
  EXPECT_EQ(tooLong.type, "text/html; charset=utf-8");
}

TEST(WebPages, CachedPagesFollowWrites) {
  LiveServer live;
  json alice = live.Join("alice"), bob = live.Join("bob");
  std::string id = live.ShareLevel(alice, "First", "alice");
  // A reference into the running server, so it is valid only while live exists. Asking it whether
  // a page is held tells a cached page from one built anew, which the HTML alone cannot show.
  PageCache& pages = live.Server().Core().Cache().Pages();

  // These two reads are what fill the cache; the assertions after them make sure of it before
  // anything is written.
  EXPECT_NE(Get(live, "/").body.find("First"), std::string::npos);
  EXPECT_NE(Get(live, "/level/" + id).body.find("<dd class=\"like\">0</dd>"), std::string::npos);
  ASSERT_TRUE(pages.Page("/"));
  ASSERT_TRUE(pages.Page("/level/" + id));

  // A vote drops the level's page and the lists; a new share shows on the front page at once.
  ASSERT_EQ(live.Call("rateLevel", {{"level_id", id}, {"rate", 1}}, bob["token"]).status, 200);
  // This must come before the next Get of the page, which would store it again.
  EXPECT_FALSE(pages.Page("/level/" + id));
  EXPECT_NE(Get(live, "/level/" + id).body.find("<dd class=\"like\">1</dd>"), std::string::npos);
  std::string second = live.ShareLevel(bob, "Second", "bob");
  EXPECT_NE(Get(live, "/").body.find("Second"), std::string::npos);
  EXPECT_NE(Get(live, "/player/bob").body.find(second), std::string::npos);
  // A level page stays while another level changes.
  ASSERT_TRUE(pages.Page("/level/" + id));
  // The vote is for the second level, so the first level's page may stay while the front page,
  // which lists both, has to go.
  ASSERT_EQ(live.Call("rateLevel", {{"level_id", second}, {"rate", 0}}, alice["token"]).status, 200);
  EXPECT_TRUE(pages.Page("/level/" + id));
  EXPECT_FALSE(pages.Page("/"));
}

TEST(WebPages, PageRequestsCountAgainstTheirRateCachedOrNot) {
  // With this setting three page requests pass and the fourth is refused, all from the one
  // loopback address.
  LiveServer live([](ServerSettings& s) { s.limits.pagesPerAddress = {3, 60, 3}; });
  // The same page is asked for each time, so repeats that the cache could answer are counted like
  // the first.
  for (int i = 0; i < 3; ++i) EXPECT_EQ(Get(live, "/").status, 200);
  Page refused = Get(live, "/");
  EXPECT_EQ(refused.status, 429);
  EXPECT_EQ(refused.type, "text/html; charset=utf-8");
  // The refusal names the limit that was hit.
  EXPECT_NE(refused.body.find("pages_per_address"), std::string::npos);
  EXPECT_GE(std::atoi(refused.retryAfter.c_str()), 1);
  // An unknown level gives 429 and not 404, so the rate is checked before the level is looked up.
  EXPECT_EQ(Get(live, "/level/0123456789abcdef0123").status, 429);
  // The API's own lists are not pages.
  EXPECT_EQ(live.Call("getNewReleaseLevels", json::object()).status, 200);
}

}  // namespace
}  // namespace umb::test
