#pragma once

namespace umb {

/// The level score that feeds the leaderboard and the statistics screen.
class ScoreHelper {
 public:
  /// (300 − time) + 100 + factor × level with factor = (2001 − attempts) / 1000 (1 when that is 0 or less);
  /// 0 for a locked level or one without a stored time.
  static float calcScoreByLevel(int level);
  /// Sum over levels 0 to the stored current level.
  static float calcGameScore();
  /// The formula alone.
  static float calcScore(float time, int attempt, int level);
};

}  // namespace umb
