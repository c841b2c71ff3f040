/*
 * Builds named analytics events and passes them through Send, which writes the name to the debug
 * log and then forwards name and parameters to the sink if one is connected. The parameters go
 * into an ordered_json, which keeps insertion order, so the order of the assignments is the order
 * the sink receives. Methods that report a level read it from UserDefault at the moment of the
 * call, so a caller about to change the current level has to report first. SetScene goes straight
 * to the sink and leaves no log line.
 */
#include "services/analytics/analytics_helper.h"

#include <cstdio>

#include "core/global_data_manager.h"
#include "persistence/user_default.h"
#include "platform/log/debug.h"

namespace umb {

// Built on the first call, which C++ guards against concurrent first use, and then shared for the
// rest of the run.
AnalyticsHelper& AnalyticsHelper::Instance() {
  static AnalyticsHelper helper;
  return helper;
}

std::string AnalyticsHelper::LevelParam() {
  char buf[32];
  // A stored 0 gives "level_001" and 41 gives "level_042". Three digits is a minimum width, so
  // 1233 gives "level_1234"; the longest int still fits the 32 bytes.
  std::snprintf(buf, sizeof buf, "level_%03d", UserDefault::getCurrentLevel() + 1);
  return buf;
}

void AnalyticsHelper::Send(const std::string& name, const nlohmann::ordered_json& params) {
  Debug::LogDebug("Tracking: " + name);
  if (_sink) _sink->LogEvent(name, params);
}

// object() sends an empty {}; a default-constructed json would be null instead.
void AnalyticsHelper::TrackEvent(const std::string& name) { Send(name, nlohmann::ordered_json::object()); }

void AnalyticsHelper::SetScene(const std::string& sceneName) {
  if (_sink) _sink->SetCurrentScreen(sceneName, sceneName);
}

void AnalyticsHelper::TrackConversion(const std::string& conversion) { TrackEvent(conversion); }

void AnalyticsHelper::TrackPlay(const std::string& result, float levelTime, float tryTime) {
  nlohmann::ordered_json p;
  p[Param::Result] = result;
  p[Param::Level] = LevelParam();
  p[Param::Time] = levelTime;
  p[Param::TryTime] = tryTime;
  Send(Action::Play, p);
}

void AnalyticsHelper::TrackButton(const std::string& scene, const std::string& button) {
  nlohmann::ordered_json p;
  p[Param::Scene] = scene;
  p[Param::Button] = button;
  Send(Action::Button, p);
}

void AnalyticsHelper::TrackCheckpoint(const std::string& button) {
  nlohmann::ordered_json p;
  p[Param::Scene] = Scene::Game;
  p[Param::Level] = LevelParam();
  p[Param::Button] = button;
  Send(Action::Checkpoint, p);
}

void AnalyticsHelper::TrackRate(const std::string& button, int star) {
  nlohmann::ordered_json p;
  p[Param::Scene] = Scene::Rate;
  p[Param::Button] = button;
  p[Param::Level] = LevelParam();
  p[Param::Star] = star;
  Send(Action::Rate, p);
}

void AnalyticsHelper::TrackShareLevel(const std::string& status) {
  nlohmann::ordered_json p;
  p[Param::Result] = status;
  Send(Action::ShareLevel, p);
}

void AnalyticsHelper::TrackWatchAds(const std::string& scene, const std::string& result) {
  nlohmann::ordered_json p;
  p[Param::Scene] = scene;
  p[Param::Result] = result;
  p[Param::Level] = LevelParam();
  Send(Action::Watch, p);
}

void AnalyticsHelper::TrackAchievement(const std::string& achieveName) {
  // Achievements reached in editor mode are dropped before Send, so they leave no log line either.
  if (GlobalDataManager::Instance().IsEditorMode()) return;
  nlohmann::ordered_json p;
  p[Param::Name] = achieveName;
  p[Param::Level] = LevelParam();
  Send(Action::Achievements, p);
}

void AnalyticsHelper::TrackSourceItem(const std::string& scene, const std::string& sourceType,
                                      const std::string& result, const std::string& name, int count) {
  nlohmann::ordered_json p;
  p[Param::Scene] = scene;
  p[Param::SourceType] = sourceType;
  p[Param::Level] = LevelParam();
  p[Param::Result] = result;
  p[Param::Name] = name;
  p[Param::Value] = count;
  Send(Action::Item, p);
}

// Shares the item action with TrackSourceItem. The count goes out as given, so it is the sink_type
// or source_type key that tells the two apart, not the sign of the value.
void AnalyticsHelper::TrackSinkItem(const std::string& scene, const std::string& sinkType, const std::string& result,
                                    const std::string& name, int count) {
  nlohmann::ordered_json p;
  p[Param::Scene] = scene;
  p[Param::SinkType] = sinkType;
  p[Param::Level] = LevelParam();
  p[Param::Result] = result;
  p[Param::Name] = name;
  p[Param::Value] = count;
  Send(Action::Item, p);
}

void AnalyticsHelper::TrackPlayerDie(int enemyIndex, int tryCount, float time) {
  nlohmann::ordered_json p;
  p[Param::EnemyIndex] = enemyIndex;
  p[Param::TryCount] = tryCount;
  p[Param::Level] = LevelParam();
  p[Param::Time] = time;
  Send(Action::Die, p);
}

}  // namespace umb
