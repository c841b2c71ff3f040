#include "core/score_helper.h"

#include "persistence/user_default.h"

namespace umb {

float ScoreHelper::calcScore(float time, int attempt, int level) {
  float factor = static_cast<float>(2001 - attempt) / 1000.0f;
  if (factor <= 0) factor = 1;
  return (300.0f - time) + 100.0f + factor * static_cast<float>(level);
}

float ScoreHelper::calcScoreByLevel(int level) {
  if (!UserDefault::isLevelUnlocked(level)) return 0;
  // The time under number `level` (not level + 1): scores already on the leaderboards were made this way.
  float time = UserDefault::getTimeByLevel(level);
  if (time <= 0) return 0;
  return calcScore(time, UserDefault::getLevelAttemptCount(level), level);
}

float ScoreHelper::calcGameScore() {
  float sum = 0;
  int current = UserDefault::getCurrentLevel();
  for (int level = 0; level <= current; ++level) sum += calcScoreByLevel(level);
  return sum;
}

}  // namespace umb
