/*
 * Covers the shop's prices and grants, first with JSON passed straight to ShopManager, then
 * through DataManager without a backend. The shop, the ads and the engine world are shared by the
 * whole process, so the fixture resets them before and after each test. Orbs add up in UserDefault
 * over a test, so the expected counts are running totals.
 */
#include <gtest/gtest.h>

#include "core/game_config.h"
#include "economy/ad_manager.h"
#include "economy/data_manager.h"
#include "economy/shop_manager.h"
#include "persistence/progress_fixture.h"
#include "platform/engine/engine.h"
#include "services/review/review_dialog.h"

namespace umb {
namespace {

class ShopTest : public test::ProgressFixture {
 protected:
  void SetUp() override {
    ProgressFixture::SetUp();
    ShopManager::ResetForTests();
    AdManager::ResetForTests();
    Engine::Instance().ResetWorld();
  }
  void TearDown() override {
    Engine::Instance().ResetWorld();
    ShopManager::ResetForTests();
    AdManager::ResetForTests();
    ProgressFixture::TearDown();
  }
};

TEST_F(ShopTest, PricesOnlyOnceConfiguredAndGrantFollowsShopInfo) {
  auto& shop = ShopManager::getInstance();
  EXPECT_FALSE(shop.getSkipItemPrice());
  EXPECT_FALSE(shop.getCheckpointItemPrice());
  std::string video(GameConfig::kWatchAdsItem);
  shop.onPurchaseDone(video);
  EXPECT_EQ(UserDefault::getOrbCount(), 1);  // the grant before configuration
  shop.initialize(R"({"shop_info":[5,9],"skip_price":3,"checkpoint_price":2})");
  EXPECT_EQ(shop.getSkipItemPrice(), 3);
  EXPECT_EQ(shop.getCheckpointItemPrice(), 2);
  shop.onPurchaseDone(video);
  // An unknown item grants nothing: the total is 1 from before the configuration plus 5, the first
  // shop_info entry, which makes 6.
  shop.onPurchaseDone("no.such.item");
  EXPECT_EQ(UserDefault::getOrbCount(), 6);
  // Text that cannot be parsed sets the prices to 0 but leaves the granted amount at 5.
  shop.initialize("not json");
  EXPECT_EQ(shop.getSkipItemPrice(), 0);
  EXPECT_EQ(shop.getItem(video)->amount, 5);  // a broken configuration grants what it did
}

TEST_F(ShopTest, WithoutAServerTheBuiltInDefaultsApply) {
  ReviewDialog::LEVEL_TO_SHOW = -1;
  ReviewDialog::LEVEL_SHOW_INCREASE = -1;
  DataManager* dm = DataManager::Create(nullptr);
  // These are set after Create and before the first frame. That they are still 7 and 10 once the
  // defaults have been applied shows that this step does not write them when there is no backend.
  ReviewDialog::LEVEL_TO_SHOW = 7;  // the prompt's own defaults, untouched without a fetch
  ReviewDialog::LEVEL_SHOW_INCREASE = 10;
  Engine::Instance().Step(1.0f / 60);
  ASSERT_TRUE(dm->applied());
  auto& shop = ShopManager::getInstance();
  EXPECT_EQ(shop.getSkipItemPrice(), 1);
  EXPECT_EQ(shop.getCheckpointItemPrice(), 1);
  EXPECT_EQ(shop.getItem(std::string(GameConfig::kWatchAdsItem))->amount, 1);
  EXPECT_EQ(ReviewDialog::LEVEL_TO_SHOW, 7);
  EXPECT_EQ(ReviewDialog::LEVEL_SHOW_INCREASE, 10);
  EXPECT_TRUE(AdManager::getInstance().isInitialized());
  EXPECT_EQ(AdManager::getInstance().getConfig().priority, "network_a,network_b,network_c");
  EXPECT_EQ(AdManager::getInstance().getConfig().preload_ad_time, 5);
  EXPECT_EQ(DataManager::getInstance(), dm);
}

}  // namespace
}  // namespace umb
