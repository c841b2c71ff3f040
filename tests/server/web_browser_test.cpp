// The web pages in a real browser: headless Chromium from Debian against the real server on loopback.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>
#include <nlohmann/json.hpp>

#include "cdp_browser.h"
#include "live_server.h"
#include "server/level_validator.h"
#include "support/artefacts.h"

namespace umb::test {
namespace {

using nlohmann::json;

// A cave to look at: floor, ceiling and walls with pillars, the start, spikes, a gravity changer and the goal.
std::string CaveDocument() {
  const int w = 30, h = 8;
  std::string data;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      bool wall = y == 0 || y == h - 1 || x == 0 || x == w - 1 || (x == 8 && y <= 2) || (x == 15 && y >= 4) ||
                  (x == 22 && y <= 3);
      data += !wall ? "_" : (x + y) % 3 == 0 ? "00000001" : "00000000";
    }
  nlohmann::ordered_json objects = nlohmann::ordered_json::array();
  auto object = [&](int type, int x, int y) {
    objects.push_back({{"type", type}, {"index", 0}, {"scale", {1.0, 1.0}}, {"rot", 0}, {"tile", {x, y}},
                       {"tid", x * 10000 + y}, {"size", {1.0, 1.0}}, {"auto_rot", false}, {"can_move", false}});
  };
  object(6, 2, 1);  // start
  for (int x = 11; x <= 13; ++x) object(4, x, 1);  // spikes
  object(24, 18, 1);  // gravity changer
  object(8, 26, 1);   // goal
  nlohmann::ordered_json map;
  map["objects"] = objects;
  map["tilemaps"] = nlohmann::ordered_json::array({{{"x0", 0}, {"x1", w - 1}, {"y0", 0}, {"y1", h - 1}, {"data", data}}});
  map["bg"] = 0;
  map["sub_bg"] = nlohmann::ordered_json::array();
  return EncodeLevelText(map.dump(), DefaultLevelKeyText());
}

struct Width {
  const char* name;
  int width, height;
  bool mobile;
};
constexpr Width kWidths[] = {{"phone", 390, 844, true}, {"desktop", 1280, 800, false}};

class WebBrowser : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string chromium = CdpBrowser::FindChromium();
    if (chromium.empty()) {
      // CI installs it (scripts/install-deps.sh); elsewhere a missing browser is said, not failed.
      if (std::getenv("CI")) FAIL() << "chromium is not installed";
      GTEST_SKIP() << "chromium is not installed (apt-get install chromium, or set UMB_CHROMIUM)";
    }
    browser = std::make_unique<CdpBrowser>(chromium);
    ASSERT_EQ(browser->Error(), "");
  }

  std::string Url(const std::string& path) { return "http://127.0.0.1:" + std::to_string(live.Port()) + path; }

  void Shoot(const std::string& path, const std::string& name) {
    for (const Width& w : kWidths) {
      ASSERT_TRUE(browser->SetViewport(w.width, w.height, w.mobile));
      ASSERT_TRUE(browser->Navigate(Url(path)));
      std::string file = ArtefactPath("web-" + name + "-" + w.name + ".png");
      ASSERT_TRUE(browser->Screenshot(file));
      EXPECT_GT(std::filesystem::file_size(file), 2000u) << file;
      // Nothing sticks out sideways: the page fits the width it is shown at.
      EXPECT_LE(browser->Evaluate("document.documentElement.scrollWidth").get<int>(), w.width) << name << " " << w.name;
    }
  }

  // Pictures are drawn by the real verifier program; shares are checked by the double.
  LiveServer live{[](ServerSettings& s) { s.picturePath = UMB_VERIFIER_BIN; }};
  std::unique_ptr<CdpBrowser> browser;
};

TEST_F(WebBrowser, FrontPageAndLevelPageShowFreshlySharedLevels) {
  json alice = live.Join("alice"), bob = live.Join("bob");
  std::string cave = live.ShareLevel(alice, "Dark Cave", "alice", CaveDocument());
  ASSERT_FALSE(cave.empty());
  live.ShareLevel(alice, "Gravity Well of the Long Night, Part Two", "alice");
  live.ShareLevel(bob, "Spike Garden", "bob");
  ASSERT_EQ(live.Call("downloadLevel", {{"level_id", cave}}, bob["token"]).status, 200);
  ASSERT_EQ(live.Call("rateLevel", {{"level_id", cave}, {"rate", 1}}, bob["token"]).status, 200);
  ASSERT_EQ(live.Call("rateDiff", {{"level_id", cave}, {"index", 3}}, bob["token"]).status, 200);
  // Bob beats the author's time, the board's first entry.
  json win = {{"level_id", cave}, {"total_time", 3.0}, {"level_time", 3.0}, {"score", 2300.0}, {"uid", bob["uid"]}};
  win.update(TrustedRun(45));
  ASSERT_EQ(live.Call("completeLevel", win, bob["token"]).status, 200);
  for (int i = 0; i < 500; ++i) {
    json b = live.Call("getLevelBoard", {{"level_id", cave}}, bob["token"]).Json()["result"];
    if (b["run"].is_object() && b["run"]["state"] != "verifying") break;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }

  ASSERT_TRUE(browser->Navigate(Url("/")));
  json names = browser->Evaluate("[...document.querySelectorAll('.level .name')].map(a => a.textContent)");
  ASSERT_TRUE(names.is_array());
  EXPECT_NE(std::find(names.begin(), names.end(), "Dark Cave"), names.end()) << names.dump();
  // A fresh share is the first of NEW.
  live.ShareLevel(bob, "Brand New", "bob");
  ASSERT_TRUE(browser->Navigate(Url("/")));
  EXPECT_EQ(browser->Evaluate("document.querySelector('.list .level .name').textContent"), "Brand New");
  Shoot("/", "front");

  ASSERT_TRUE(browser->Navigate(Url("/level/" + cave)));
  EXPECT_EQ(browser->Evaluate("document.querySelector('h1').textContent"), "Dark Cave");
  EXPECT_EQ(browser->Evaluate("document.querySelector('a.play').getAttribute('href')"), "umbrafen://level/" + cave);
  EXPECT_EQ(browser->Evaluate("document.querySelector('.stats .like').textContent"), "1");
  EXPECT_EQ(browser->Evaluate("document.querySelector('.diff').textContent"), "HARD");
  // The picture came from the server and was drawn; the board lists both times, fastest first.
  EXPECT_EQ(browser->Evaluate("document.querySelector('img.picture').naturalWidth"), 640);
  EXPECT_EQ(browser->Evaluate("[...document.querySelectorAll('.board li')].map(l => l.textContent)"),
            json::array({"1bob0.75", "2alice1.00"}));
  Shoot("/level/" + cave, "level");

  ASSERT_TRUE(browser->Navigate(Url("/player/bob")));
  // His own shares opened their boards with his runs; Dark Cave is the time he beat someone else's with.
  json records = browser->Evaluate("[...document.querySelectorAll('.record')].map(l => l.textContent)");
  EXPECT_NE(std::find(records.begin(), records.end(), "Dark Cave#10.75"), records.end()) << records.dump();
  Shoot("/player/bob", "player");

  // The search box finds it from the page.
  ASSERT_TRUE(browser->Navigate(Url("/search?q=cave")));
  EXPECT_EQ(browser->Evaluate("document.querySelector('.level .name').textContent"), "Dark Cave");
}

TEST_F(WebBrowser, AScriptInANameIsTextAndNeverRuns) {
  // The dialog counter itself sees a script that does run.
  ASSERT_TRUE(browser->Navigate("data:text/html,<script>alert(1)</script>"));
  ASSERT_EQ(browser->DialogsOpened(), 1);

  json alice = live.Join("alice");
  std::string id = live.ShareLevel(alice, "<script>alert(1)</script>", "<img src=x onerror=alert(2)>");
  for (const std::string& path : std::vector<std::string>{"/", "/level/" + id, "/search?q=alert"}) {
    ASSERT_TRUE(browser->Navigate(Url(path))) << path;
    EXPECT_EQ(browser->Evaluate("document.scripts.length"), 0) << path;
    // The only picture is the level's own, from this server.
    EXPECT_EQ(browser->Evaluate("[...document.images].filter(i => !i.getAttribute('src').startsWith('/level/')).length"), 0)
        << path;
    EXPECT_EQ(browser->Evaluate("document.querySelector('.name, h1').textContent"), "<script>alert(1)</script>") << path;
  }
  EXPECT_EQ(browser->Evaluate("document.querySelector('.by a').textContent"), "<img src=x onerror=alert(2)>");
  EXPECT_EQ(browser->DialogsOpened(), 1);
}

TEST_F(WebBrowser, AnUnknownLevelIsThe404Page) {
  ASSERT_TRUE(browser->Navigate(Url("/level/0123456789abcdef0123")));
  EXPECT_EQ(browser->Evaluate("document.querySelector('h1').textContent"), "Not found");
  EXPECT_EQ(browser->Evaluate("document.querySelector('main a').getAttribute('href')"), "/");
}

}  // namespace
}  // namespace umb::test
