#include <gtest/gtest.h>

#include <string>

#include "economy/ad_manager.h"
#include "persistence/progress_fixture.h"
#include "platform/ads/placement_video_client.h"
#include "platform/ads/rewarded_video_network.h"
#include "platform/ads/unit_video_client.h"
#include "platform/ads/video_presenter.h"

namespace umb {
namespace {

/// Plays videos to the end or closes them early, as the test says.
class ScriptedPresenter : public VideoPresenter {
 public:
  void Present(float, std::function<void(bool)> done) override {
    _done = std::move(done);
    ++shown;
  }
  bool presenting() const override { return static_cast<bool>(_done); }
  void End(bool watched) {
    auto d = std::move(_done);
    _done = nullptr;
    d(watched);
  }
  int shown = 0;

 private:
  std::function<void(bool)> _done;
};

std::string Config(const std::string& priority, int minTime = 0, int preload = 5) {
  return R"({"enabled":true,"min_time_show":)" + std::to_string(minTime) +
         R"(,"network_a":{"app_id":"a-app","reward_id":"a-unit"},"network_b":{"app_id":"b-game","reward_id":"b-place"},)"
         R"("network_c":{"app_id":"c","reward_id":"c"},"priority":")" +
         priority + R"(","preload_ad_time":)" + std::to_string(preload) + "}";
}

class AdManagerTest : public test::ProgressFixture {
 protected:
  void SetUp() override {
    ProgressFixture::SetUp();
    AdManager::ResetForTests();
    UnitVideoClient::Reset();
    PlacementVideoClient::Reset();
    RewardedVideoNetwork::Instance().Reset();
    RewardedVideoNetwork::Instance().Configure({0.0f, 1.0f});  // videos load at once
    presenter = std::make_shared<ScriptedPresenter>();
    RewardedVideoNetwork::Instance().SetPresenter(presenter);
    AdManager::SetClock([this] { return now; });
  }
  void TearDown() override {
    AdManager::SetClock(nullptr);
    RewardedVideoNetwork::Instance().SetPresenter(nullptr);
    AdManager::ResetForTests();
    ProgressFixture::TearDown();
  }
  double now = 1000;
  std::shared_ptr<ScriptedPresenter> presenter;
};

TEST_F(AdManagerTest, NothingBeforeInitAndPriorityOrderDecidesTheServingNetwork) {
  auto& ads = AdManager::getInstance();
  EXPECT_FALSE(ads.canShowRewardAds());
  ads.initAds(Config("network_b,,network_a,nobody"));
  ASSERT_EQ(ads.networks().size(), 2u);
  EXPECT_EQ(ads.networks()[0]->getName(), "network_b");
  EXPECT_EQ(ads.networks()[1]->getName(), "network_a");
  now += 20;  // past the 15 s wait every run starts with
  ads.update();  // network_a loads ahead of time; network_b keeps its own placement loaded
  ASSERT_TRUE(ads.canShowRewardAds());
  bool result = false;
  ads._rewardAdCallback = [&](bool r) { result = r; };
  ads.showRewardAds();
  EXPECT_TRUE(PlacementVideoClient::IsShowing());  // the second network served first
  presenter->End(true);
  EXPECT_TRUE(result);
}

TEST_F(AdManagerTest, EmptyPriorityNeverReady) {
  auto& ads = AdManager::getInstance();
  ads.initAds(Config(""));
  now += 100;
  EXPECT_TRUE(ads.networks().empty());
  EXPECT_FALSE(ads.canShowRewardAds());
}

TEST_F(AdManagerTest, WaitingTimesAfterRewardedAndUnrewardedVideos) {
  auto& ads = AdManager::getInstance();
  ads.initAds(Config("network_a"));
  EXPECT_FLOAT_EQ(ads.getRemainTime(), 0);  // nothing stored: the last video "ended" long ago
  now += 20;
  ads.update();
  ASSERT_TRUE(ads.canShowRewardAds());
  ads.showRewardAds();
  presenter->End(true);
  // Defaults: after a rewarded video the next may come at once and the networks load at once.
  EXPECT_FLOAT_EQ(ads.currentWait(), 0);
  EXPECT_TRUE(ads.preloadCalled());
  EXPECT_TRUE(ads.canShowRewardAds());
  ads.showRewardAds();
  presenter->End(false);
  EXPECT_FLOAT_EQ(ads.currentWait(), 8.5f);
  EXPECT_FALSE(ads.preloadCalled());  // 8.5 - 0 is not below 5
  EXPECT_FALSE(ads.canShowRewardAds());
  now += 3.0;
  ads.update();
  EXPECT_FALSE(ads.preloadCalled());
  now += 0.6;  // 3.6 s after the end: 8.5 - 3.6 < 5
  ads.update();
  EXPECT_TRUE(ads.preloadCalled());
  now += 5.0;
  EXPECT_TRUE(ads.canShowRewardAds());
  EXPECT_DOUBLE_EQ(UserDefault::getLastShowAdsTime(), 1020.0);  // the end of the unrewarded video
}

TEST_F(AdManagerTest, MinTimeShowCountsDownAndSurvivesARestartAsStoredTime) {
  auto& ads = AdManager::getInstance();
  ads.initAds(Config("network_a", 30));
  now += 20;
  ads.update();
  ads.showRewardAds();
  presenter->End(true);
  EXPECT_FLOAT_EQ(ads.getRemainTime(), 30);
  now += 10;
  EXPECT_FLOAT_EQ(ads.getRemainTime(), 20);
  EXPECT_FALSE(ads.canShowRewardAds());
  now += 20;
  ads.update();  // the 10-second schedule asks the networks to load again
  EXPECT_TRUE(ads.canShowRewardAds());
  // A new run starts with a 15 s wait counted from the stored end of the last video.
  double ended = now - 30;
  AdManager::ResetForTests();
  auto& again = AdManager::getInstance();
  again.initAds(Config("network_a", 30));
  now = ended + 14;
  EXPECT_FALSE(again.canShowRewardAds());
  now = ended + 16;
  again.update();
  EXPECT_TRUE(again.canShowRewardAds());
}

}  // namespace
}  // namespace umb
