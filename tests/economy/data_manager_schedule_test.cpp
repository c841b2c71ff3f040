#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <utility>

#include "economy/ad_manager.h"
#include "economy/data_manager.h"
#include "economy/shop_manager.h"
#include "persistence/progress_fixture.h"
#include "platform/ads/rewarded_video_network.h"
#include "platform/ads/unit_video_client.h"
#include "platform/ads/video_presenter.h"
#include "platform/engine/engine.h"
#include "platform/engine/time.h"

namespace umb {
namespace {

/// Ends each video when the test says.
class HeldPresenter : public VideoPresenter {
 public:
  void Present(float, std::function<void(bool)> done) override { _done = std::move(done); }
  bool presenting() const override { return static_cast<bool>(_done); }
  void End(bool watched) { std::exchange(_done, nullptr)(watched); }

 private:
  std::function<void(bool)> _done;
};

/// The manager's 10-second schedule on the engine's real time, with "now" following the same clock.
class DataManagerSchedule : public test::ProgressFixture {
 protected:
  void SetUp() override {
    ProgressFixture::SetUp();
    Engine::Instance().ResetWorld();
    ShopManager::ResetForTests();
    AdManager::ResetForTests();
    UnitVideoClient::Reset();
    RewardedVideoNetwork::Instance().Reset();
    RewardedVideoNetwork::Instance().Configure({0.0f, 1.0f});
    presenter = std::make_shared<HeldPresenter>();
    RewardedVideoNetwork::Instance().SetPresenter(presenter);
    double start = Time::unscaledTime();
    AdManager::SetClock([start] { return 100000.0 + (Time::unscaledTime() - start); });
  }
  void TearDown() override {
    Engine::Instance().ResetWorld();
    AdManager::SetClock(nullptr);
    RewardedVideoNetwork::Instance().SetPresenter(nullptr);
    AdManager::ResetForTests();
    ShopManager::ResetForTests();
    ProgressFixture::TearDown();
  }
  static void Seconds(double s) {
    for (int i = 0, n = static_cast<int>(s * 10 + 0.5); i < n; ++i) Engine::Instance().Step(0.1f);
  }
  std::shared_ptr<HeldPresenter> presenter;
};

TEST_F(DataManagerSchedule, AfterAnUnwatchedVideoTheNetworksLoadAtTheFirstCheckMoreThanThreeAndAHalfSecondsLater) {
  Time::setTimeScale(0);  // the schedule keeps going while a dialog pauses the game
  DataManager::Create(nullptr);
  Engine::Instance().Step(0.1f);  // the defaults are applied and the first check runs: the networks load at once
  AdManager& ads = AdManager::getInstance();
  ASSERT_TRUE(ads.isInitialized());
  EXPECT_TRUE(ads.preloadCalled());
  Seconds(7.9);  // 8 s after the first check
  ASSERT_TRUE(ads.canShowRewardAds());
  bool result = true;
  ads._rewardAdCallback = [&](bool r) { result = r; };
  ads.showRewardAds();
  presenter->End(false);  // closed early
  EXPECT_FALSE(result);
  EXPECT_FLOAT_EQ(ads.currentWait(), 8.5f);
  EXPECT_FALSE(ads.preloadCalled());

  // Checks every 10 s from the first: 2 s after the end 8.5 - 2 is not below 5; 12 s after it is.
  Seconds(2.2);
  EXPECT_FALSE(ads.preloadCalled());
  EXPECT_FALSE(ads.canShowRewardAds());
  Seconds(9.8);
  EXPECT_FALSE(ads.preloadCalled()) << "no check between the two";
  Seconds(0.2);
  EXPECT_TRUE(ads.preloadCalled());
  EXPECT_TRUE(ads.canShowRewardAds());
  Time::setTimeScale(1);
}

}  // namespace
}  // namespace umb
