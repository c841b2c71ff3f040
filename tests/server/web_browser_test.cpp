// The web pages in a real browser: headless Chromium from Debian against the real server on loopback.
#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>

#include "cdp_browser.h"
#include "live_server.h"
#include "support/artefacts.h"

namespace umb::test {
namespace {

using nlohmann::json;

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

  LiveServer live;
  std::unique_ptr<CdpBrowser> browser;
};

TEST_F(WebBrowser, FrontPageAndLevelPageShowFreshlySharedLevels) {
  json alice = live.Join("alice"), bob = live.Join("bob");
  std::string cave = live.ShareLevel(alice, "Dark Cave", "alice");
  live.ShareLevel(alice, "Gravity Well of the Long Night, Part Two", "alice");
  live.ShareLevel(bob, "Spike Garden", "bob");
  ASSERT_EQ(live.Call("downloadLevel", {{"level_id", cave}}, bob["token"]).status, 200);
  ASSERT_EQ(live.Call("rateLevel", {{"level_id", cave}, {"rate", 1}}, bob["token"]).status, 200);
  ASSERT_EQ(live.Call("rateDiff", {{"level_id", cave}, {"index", 3}}, bob["token"]).status, 200);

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
  Shoot("/level/" + cave, "level");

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
