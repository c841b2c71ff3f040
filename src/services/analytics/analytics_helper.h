/*
 * Declares the process-wide analytics front end together with the strings it sends. A caller takes
 * the shared object from Instance and calls a Track method, which pairs an event name with values
 * stored under Param keys and hands both to the private Send. Until ConnectSink is given a sink,
 * and again after it is given null, events are only logged. The nested structs hold constants and
 * no state, so _sink is the one thing that changes between calls.
 */
#pragma once
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "services/analytics/analytics_sink.h"

namespace umb {

/// Turns the game's events into named analytics events with parameters (the names are the stream's
/// vocabulary and never change). Every event writes "Tracking: " + name to the debug log; without a sink
/// connected nothing leaves the game.
class AnalyticsHelper {
 public:
  // Keys of the parameter object. The C++ name and the string can differ (Star is "stars"); a
  // receiver sees the string, so a constant can be renamed but its value has to stay.
  struct Param {
    static constexpr const char* Result = "result";
    static constexpr const char* Scene = "scene";
    static constexpr const char* Button = "button";
    static constexpr const char* Level = "level";
    static constexpr const char* Name = "name";
    static constexpr const char* SinkType = "sink_type";
    static constexpr const char* SourceType = "source_type";
    // Holds the item count in both item events.
    static constexpr const char* Value = "value";
    static constexpr const char* Star = "stars";
    static constexpr const char* EnemyIndex = "enemy_index";
    static constexpr const char* TryCount = "try_count";
    // In a play event this is the first of TrackPlay's two times, in a die event the time passed
    // to TrackPlayerDie.
    static constexpr const char* Time = "time";
    static constexpr const char* TryTime = "try_time";
  };
  // Complete event names for TrackConversion, which sends them without parameters, so a detail
  // such as success or failure has to be part of the name.
  struct Conversion {
    static constexpr const char* RateLevelLike = "rate_level_like";
    static constexpr const char* RateLevelDislike = "rate_level_dislike";
    static constexpr const char* LevelInfoShow = "level_info_show";
    static constexpr const char* RateLevelDiff = "rate_level_diff";
    static constexpr const char* CreateLevel = "create_level";
    static constexpr const char* ShareLevelSuccess = "share_level_suc";
    static constexpr const char* ShareLevelStart = "share_level_start";
    static constexpr const char* ShareLevelFailed = "share_level_failed";
  };
  // Values for the scene parameter. TrackCheckpoint and TrackRate fill in Game and Rate
  // themselves; the other events with a scene take it from the caller.
  struct Scene {
    static constexpr const char* Shop = "dialog_shop";
    static constexpr const char* Pause = "dialog_pause";
    static constexpr const char* Game = "game_scene";
    static constexpr const char* About = "about_scene";
    static constexpr const char* Menu = "menu_scene";
    static constexpr const char* End = "end_scene";
    static constexpr const char* LevelSelect = "level_select_scene";
    static constexpr const char* Stats = "stats_scene";
    static constexpr const char* Rate = "dialog_rate";
    static constexpr const char* BuyItemDialog = "buy_item_dialog";
    static constexpr const char* FeedbackDialog = "feedback_dialog";
    static constexpr const char* SceneEditorFunctions = "scene_editor_func";
    static constexpr const char* SceneMyLevels = "scene_my_levels";
    static constexpr const char* SceneNewLevels = "scene_new_levels";
    static constexpr const char* SceneTopLevels = "scene_top_levels";
    static constexpr const char* SceneEditor = "scene_level_editor";
    static constexpr const char* ScenePlayTest = "scene_play_test";
    static constexpr const char* SceneOnlinePlay = "scene_online_level";
    static constexpr const char* SceneMyDownloads = "scene_my_downloads";
    static constexpr const char* SceneNormalLevels = "scene_normal_level";
  };
  // The first argument of Send for events built with parameters. Item serves both TrackSourceItem
  // and TrackSinkItem.
  struct Action {
    static constexpr const char* Play = "play";
    static constexpr const char* Die = "die";
    static constexpr const char* Watch = "watch";
    static constexpr const char* Item = "item";
    static constexpr const char* Button = "button";
    static constexpr const char* Achievements = "achievement";
    static constexpr const char* Rate = "rate";
    static constexpr const char* Checkpoint = "checkpoint";
    static constexpr const char* ShareLevel = "share_level";
    static constexpr const char* RateLevel = "rate_level";
  };
  struct Item {
    static constexpr const char* Orbs = "item_orbs";
    static constexpr const char* SkipItem = "skip_item";
    static constexpr const char* Checkpoint = "checkpoint_item";
  };
  // Results of a play event. GameStatTracker sends Start and Failed with both times 0, and Goal
  // with the measured ones.
  struct ResultPlay {
    static constexpr const char* Start = "start";
    static constexpr const char* Failed = "failed";
    static constexpr const char* Goal = "goal";
  };
  // Start has the same text as ResultPlay::Start, so a result has to be read together with its
  // event name.
  struct ResultCommon {
    static constexpr const char* Start = "start";
    static constexpr const char* Done = "done";
    static constexpr const char* Error = "error";
    static constexpr const char* No_Ads = "no_ads";
    static constexpr const char* Cancel = "cancel";
    static constexpr const char* NoLogin = "no_login";
    static constexpr const char* NoVerify = "no_verify";
  };

  static AnalyticsHelper& Instance();

  /// Events go to `sink` from now on (null: kept in the debug log only).
  void ConnectSink(std::shared_ptr<IAnalyticsSink> sink) { _sink = std::move(sink); }
  // Tells about the sink alone; it says nothing about whether a PlayServices is installed.
  bool IsConnected() const { return _sink != nullptr; }

  /// "level_{0:D3}" of the stored current level + 1.
  static std::string LevelParam();

  void TrackEvent(const std::string& name);
  // Passes the one name as both screen name and screen class, and does nothing without a sink.
  void SetScene(const std::string& sceneName);
  void TrackConversion(const std::string& conversion);
  // levelTime is sent as "time" and tryTime as "try_time". GameStatTracker passes its gameTime
  // first and its levelTime second, so the name levelTime stands for different values in the two
  // classes.
  void TrackPlay(const std::string& result, float levelTime, float tryTime);
  void TrackButton(const std::string& scene, const std::string& button);
  void TrackCheckpoint(const std::string& button);
  void TrackRate(const std::string& button, int star);
  void TrackShareLevel(const std::string& status);
  void TrackWatchAds(const std::string& scene, const std::string& result);
  void TrackAchievement(const std::string& achieveName);
  void TrackSourceItem(const std::string& scene, const std::string& sourceType, const std::string& result,
                       const std::string& name, int count);
  void TrackSinkItem(const std::string& scene, const std::string& sinkType, const std::string& result,
                     const std::string& name, int count);
  // tryCount is sent as given; GameStatTracker passes a count that already includes this death.
  void TrackPlayerDie(int enemyIndex, int tryCount, float time);

 private:
  AnalyticsHelper() = default;
  // The common exit of the Track methods; a new event has to go through it to get its log line.
  void Send(const std::string& name, const nlohmann::ordered_json& params);
  // Shared ownership: the helper keeps its hold on the sink until ConnectSink replaces it.
  std::shared_ptr<IAnalyticsSink> _sink;
};

}  // namespace umb
