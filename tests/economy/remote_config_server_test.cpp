/*
 * Runs the remote configuration from end to end: values set on a real server travel over HTTP to
 * the game's backend client, and DataManager hands them to the review prompt, the shop and the
 * ads. A second test points the client at a dead port and expects the built-in defaults.
 * DataManager::Create only starts the work; the values arrive while frames are stepped, so each
 * test waits in RunUntilApplied before it checks them.
 */
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <thread>

#include "core/game_config.h"
#include "economy/ad_manager.h"
#include "economy/data_manager.h"
#include "economy/shop_manager.h"
#include "persistence/progress_fixture.h"
#include "platform/backend/make_backend.h"
#include "platform/engine/engine.h"
#include "platform_files/temp_dir.h"
#include "server/umb_server.h"
#include "services/review/review_dialog.h"

namespace umb {
namespace {

/// The real server on 127.0.0.1 (a free port, its store in a temp folder) and the game's backend client of it.
class RemoteConfigServer : public test::ProgressFixture {
 protected:
  void SetUp() override {
    ProgressFixture::SetUp();
    Engine::Instance().ResetWorld();
    ShopManager::ResetForTests();
    AdManager::ResetForTests();
    // Both values are static and would keep what an earlier test's fetch wrote, so they are put
    // back here and again in TearDown.
    ReviewDialog::LEVEL_TO_SHOW = 7;  // the prompt's own defaults
    ReviewDialog::LEVEL_SHOW_INCREASE = 10;
  }
  void StartServer() {
    ServerSettings s;
    s.listenHost = "127.0.0.1";
    // Port 0 lets the system pick a free port; the test takes the resulting address from Url()
    // after Start.
    s.port = 0;
    s.dbUrl = "sqlite:" + (_serverDir.path() / "server.sqlite").string();
    s.pbkdf2Iterations = 1000;
    s.logRequests = false;
    server = std::make_unique<UmbServer>(s);
    server->Start();
  }
  void TearDown() override {
    // DataManager was given a bare pointer to the backend, so the world is cleared before the
    // client is released, and the client goes before the server it talks to.
    Engine::Instance().ResetWorld();
    backend.reset();
    server.reset();
    ShopManager::ResetForTests();
    AdManager::ResetForTests();
    ReviewDialog::LEVEL_TO_SHOW = 7;
    ReviewDialog::LEVEL_SHOW_INCREASE = 10;
    ProgressFixture::TearDown();
  }
  void ConnectGame(const std::string& url) { backend = MakeBackend(url, _clientDir.path().string()); }
  /// Runs frames until the manager has handed the values out (bounded in real time).
  static bool RunUntilApplied(DataManager* dm) {
    // The fetch takes real time, which stepping frames does not wait for, hence a wall-clock limit
    // and a short sleep per frame. On a timeout the result is false and the caller's ASSERT stops
    // the test.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!dm->applied() && std::chrono::steady_clock::now() < deadline) {
      Engine::Instance().Step(1.0f / 60);
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return dm->applied();
  }

  std::unique_ptr<UmbServer> server;
  std::shared_ptr<Backend> backend;  // the game's client of it

 private:
  // Members are destroyed in reverse order, so these folders go before the server and the client
  // declared above them; TearDown has to release both first.
  test::TempDir _serverDir;
  test::TempDir _clientDir;
};

TEST_F(RemoteConfigServer, ServerValuesReachEachConsumerOnceTheFetchHasEnded) {
  StartServer();
  server->Core().Config().Set("review_show_start", "4");
  server->Core().Config().Set("review_show_inc", "12");
  server->Core().Config().Set("shop_config", R"({"shop_info":[3],"skip_price":2,"checkpoint_price":5})");
  server->Core().Config().Set("ads_config", R"({"enabled":true,"min_time_show":30,"network_a":{"app_id":"a","reward_id":"u"},)"
                                            R"("network_b":{"app_id":"b","reward_id":"p"},"priority":"network_b",)"
                                            R"("preload_ad_time":4})");
  ConnectGame(server->Url());
  DataManager* dm = DataManager::Create(backend.get());
  // Before the fetch has ended the built-in timing applies and nothing is sold.
  EXPECT_EQ(ReviewDialog::LEVEL_SHOW_INCREASE, 10);
  // No frame has run since Create, so nothing can have been handed out yet.
  EXPECT_FALSE(ShopManager::getInstance().getCheckpointItemPrice());
  EXPECT_FALSE(AdManager::getInstance().isInitialized());
  ASSERT_TRUE(RunUntilApplied(dm));

  EXPECT_EQ(ReviewDialog::LEVEL_TO_SHOW, 4);
  EXPECT_EQ(ReviewDialog::LEVEL_SHOW_INCREASE, 12);
  auto& shop = ShopManager::getInstance();
  EXPECT_EQ(shop.getSkipItemPrice(), 2);
  EXPECT_EQ(shop.getCheckpointItemPrice(), 5);
  EXPECT_EQ(shop.getItem(std::string(GameConfig::kWatchAdsItem))->amount, 3);
  auto& ads = AdManager::getInstance();
  ASSERT_TRUE(ads.isInitialized());
  EXPECT_EQ(ads.getConfig().min_time_show, 30);
  EXPECT_EQ(ads.getConfig().preload_ad_time, 4);
  // Settings for network_a were sent too, but only names listed in priority become networks.
  ASSERT_EQ(ads.networks().size(), 1u);
  EXPECT_EQ(ads.networks()[0]->getName(), "network_b");
}

TEST_F(RemoteConfigServer, AServerThatCannotBeReachedLeavesTheBuiltInDefaults) {
  // A loopback port that was free a moment ago: nothing listens there.
  int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t len = sizeof addr;
  ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
  // The bind used port 0, so the port the system chose has to be read back before the socket is
  // closed.
  ASSERT_EQ(::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len), 0);
  ::close(fd);
  ConnectGame("http://127.0.0.1:" + std::to_string(ntohs(addr.sin_port)));
  DataManager* dm = DataManager::Create(backend.get());
  // A failed fetch also ends in applied() being true; otherwise this wait would run into its
  // limit.
  ASSERT_TRUE(RunUntilApplied(dm));
  EXPECT_EQ(ReviewDialog::LEVEL_TO_SHOW, 7);
  EXPECT_EQ(ReviewDialog::LEVEL_SHOW_INCREASE, 10);
  auto& shop = ShopManager::getInstance();
  EXPECT_EQ(shop.getSkipItemPrice(), 1);
  EXPECT_EQ(shop.getCheckpointItemPrice(), 1);
  EXPECT_EQ(shop.getItem(std::string(GameConfig::kWatchAdsItem))->amount, 1);
  EXPECT_EQ(AdManager::getInstance().getConfig().priority, "network_a,network_b,network_c");
  EXPECT_EQ(AdManager::getInstance().networks().size(), 3u);
}

}  // namespace
}  // namespace umb
