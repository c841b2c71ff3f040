/*
 * Scores a win on a shared level, reports it and later shows the same figures in the win dialog.
 * TrackLevelCompleted has to run before LoadNextScreen, which reads the times and score it stored,
 * and the score uses the attempts counted up to then.
 */
#include "services/analytics/online_level_stat_tracker.h"

#include "core/global_data_manager.h"
#include "platform/engine/game_object.h"
#include "services/analytics/play_services.h"

namespace umb {

float OnlineLevelStatTracker::CalcScore(float levelTime, int attemptCount) {
  // The first attempt gives a bonus of 2000, so a level time of 50 scores 400 - 50 + 2000 = 2350.
  // The result is not clamped, so a long time can bring it below zero.
  float bonus = attemptCount < 2001 ? static_cast<float>(2001 - attemptCount) : 1000.0f;
  return 400.0f - levelTime + bonus;
}

void OnlineLevelStatTracker::TrackLevelCompleted(int /*level*/, float gameTime, float levelTime) {
  _winTime = gameTime;
  _totalPlayTime = levelTime;
  _score = CalcScore(levelTime, _attemptCount);
  // The total time goes before the winning run's time, the reverse of this method's parameters.
  PlayServices::Installed().CompleteOnlineLevel(GlobalDataManager::Instance().CurrentLevelId, levelTime, gameTime,
                                                _score);
}

void OnlineLevelStatTracker::LoadNextScreen() {
  // The player stops being simulated under the win dialog.
  for (GameObject* player : GameObject::FindGameObjectsWithTag("Player")) player->SetActive(false);
  // The dialog takes a whole score, so 2349.5 becomes 2349, while the completion report was given
  // the fraction.
  PlayServices::Installed().ShowWinDialog({_attemptCount, _totalPlayTime, _winTime, static_cast<int>(_score),
                                           GlobalDataManager::Instance().CurrentLevelDiff});
}

}  // namespace umb
