/*
 * Stands in for the services that the flow, the play scene and its purchases call, so a test can
 * answer or record just the calls it cares about. Each override looks at its std::function: when
 * set, it is called and the override reports the call as handled; when empty, the base class
 * answers. Tests can set or clear the functions at any time, because they are looked up on every
 * call. The flow fake can also pass unanswered calls on to a second service.
 */
#pragma once
#include <functional>
#include <optional>
#include <string>
#include <utility>

#include "core/flow_services.h"
#include "play/play_runs.h"
#include "play/ui/play_purchases.h"
#include "services/analytics/play_services.h"

namespace umb::test {

// Fakes of the services a subsystem is installed with. Each call a test gave a function for is answered by
// it; every other call stays unconnected, exactly as in a game where nothing provides it.

class FakeFlowServices : public FlowServices {
 public:
  /// Where the calls without a function go instead (the real dialogs, say); null leaves them unconnected.
  FlowServices* rest = nullptr;
  // An answer given here wins over `rest`, which is asked only while the function is empty. `rest`
  // is not owned and has to outlive its use.
  std::function<void()> hideAllDialogs;
  std::function<void(const std::string& scene)> analyticsScene;
  std::function<std::string(const std::string& fileName)> readLevelFile;
  std::function<void(const std::string& message, std::function<void()> onHidden)> showNotice;
  std::function<void(const std::string& message)> toast;

  bool HideAllDialogs() override {
    if (!hideAllDialogs) return rest ? rest->HideAllDialogs() : FlowServices::HideAllDialogs();
    hideAllDialogs();
    return true;
  }
  bool ReportAnalyticsScene(const std::string& scene) override {
    if (!analyticsScene) return rest ? rest->ReportAnalyticsScene(scene) : FlowServices::ReportAnalyticsScene(scene);
    analyticsScene(scene);
    return true;
  }
  std::optional<std::string> ReadLevelFile(const std::string& fileName) override {
    if (!readLevelFile) return rest ? rest->ReadLevelFile(fileName) : FlowServices::ReadLevelFile(fileName);
    // The text is wrapped in an optional that holds a value, so even an empty string counts as a
    // file that was read.
    return readLevelFile(fileName);
  }
  bool ShowNotice(const std::string& message, std::function<void()> onHidden) override {
    if (!showNotice) {
      if (rest) return rest->ShowNotice(message, std::move(onHidden));
      return FlowServices::ShowNotice(message, std::move(onHidden));
    }
    // The fake never runs onHidden itself. The test's function receives it and decides when the
    // notice counts as hidden, or keeps it to call later.
    showNotice(message, std::move(onHidden));
    return true;
  }
  void ShowToast(const std::string& message) override {
    if (!toast) return rest ? rest->ShowToast(message) : FlowServices::ShowToast(message);
    toast(message);
  }
};

// Funnels the calls meant for the game services into one text report, so a test can compare a
// plain list of strings. The win dialog and online completion carry more data and have functions
// of their own.
class FakePlayServices : public PlayServices {
 public:
  /// Hears what would reach the game services: "review", "score 1234", "level 9", "achievement level",
  /// "achievement dead", "achievement jump", "achievement wall" (" forced" when forced).
  std::function<void(const std::string& report)> gameServices;
  std::function<void(const WinInfo& info)> winDialog;
  std::function<void(const std::string& levelId, float totalTime, float time, float score)> completeOnline;

  // Report comes first: once `gameServices` is set it returns true and the base class is not
  // asked. The overrides down to the wall achievement work the same way.
  bool CheckShowReviewDialog() override { return Report("review") || PlayServices::CheckShowReviewDialog(); }
  bool ReportScore(long long score) override {
    return Report("score " + std::to_string(score)) || PlayServices::ReportScore(score);
  }
  bool ReportLevel(long long level) override {
    return Report("level " + std::to_string(level)) || PlayServices::ReportLevel(level);
  }
  bool reportLevelAchievement(bool force) override {
    return Report(Achievement("level", force)) || PlayServices::reportLevelAchievement(force);
  }
  bool reportDeadCountAchievement(bool force) override {
    return Report(Achievement("dead", force)) || PlayServices::reportDeadCountAchievement(force);
  }
  bool reportJumpAchievements(bool force) override {
    return Report(Achievement("jump", force)) || PlayServices::reportJumpAchievements(force);
  }
  bool reportHitWallAchievements(bool force) override {
    return Report(Achievement("wall", force)) || PlayServices::reportHitWallAchievements(force);
  }

  bool ShowWinDialog(const WinInfo& info) override {
    if (!winDialog) return PlayServices::ShowWinDialog(info);
    winDialog(info);
    return true;
  }
  bool CompleteOnlineLevel(const std::string& levelId, float totalTime, float time, float score) override {
    if (!completeOnline) return PlayServices::CompleteOnlineLevel(levelId, totalTime, time, score);
    completeOnline(levelId, totalTime, time, score);
    return true;
  }

 private:
  // Builds the report text: "jump" with force gives "achievement jump forced", without it
  // "achievement jump".
  static std::string Achievement(const char* kind, bool force) {
    return std::string("achievement ") + kind + (force ? " forced" : "");
  }
  // False means nobody is listening, which is what sends the callers on to the base class.
  bool Report(const std::string& report) {
    if (!gameServices) return false;
    gameServices(report);
    return true;
  }
};

// Lets a test play the shop: it sees each purchase request and chooses its outcome and the prices.
class FakePurchases : public PlayPurchases {
 public:
  // The purchase stays open until the test calls onResult, so it can check the state in between or
  // answer with any BuyItemResult.
  std::function<void(const std::string& message, int price, const std::string& item, const std::string& scene,
                     std::function<void(BuyItemResult)> onResult)>
      buyItem;
  std::function<void(const std::string& scene)> orbShop;
  std::function<int()> skipPrice, checkpointPrice;

  // True only with all four functions set. With one missing it says no, although the ones that are
  // set still answer when called directly; the base class is not consulted.
  bool CanBuy() override { return buyItem && orbShop && skipPrice && checkpointPrice; }
  bool ShowBuyItem(const std::string& message, int price, const std::string& item, const std::string& scene,
                   std::function<void(BuyItemResult)> onResult) override {
    if (!buyItem) return PlayPurchases::ShowBuyItem(message, price, item, scene, std::move(onResult));
    buyItem(message, price, item, scene, std::move(onResult));
    return true;
  }
  bool OpenOrbShop(const std::string& scene) override {
    if (!orbShop) return PlayPurchases::OpenOrbShop(scene);
    orbShop(scene);
    return true;
  }
  // The function runs on every query, so a test can change the price between two of them.
  int SkipPrice() override { return skipPrice ? skipPrice() : PlayPurchases::SkipPrice(); }
  int CheckpointPrice() override { return checkpointPrice ? checkpointPrice() : PlayPurchases::CheckpointPrice(); }
};

// Catches the runs reported as won, with their recording, before the base class sees them.
class FakePlayRuns : public PlayRuns {
 public:
  // `run` arrives by reference, so a test that looks at it after the call has to copy it.
  std::function<void(const RecordedRun& run, LevelPlayType type, int levelIndex, const std::string& onlineId)> won;

  bool ReportWonRun(const RecordedRun& run, LevelPlayType type, int levelIndex, const std::string& onlineId) override {
    // Without a function the result is the base class's own, so the caller behaves as if this fake
    // were not there.
    if (!won) return PlayRuns::ReportWonRun(run, type, levelIndex, onlineId);
    won(run, type, levelIndex, onlineId);
    return true;
  }
};

}  // namespace umb::test
