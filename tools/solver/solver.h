#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/input/input_script.h"
#include "tools/levelc/level_source.h"
#include "tools/replay/level_run.h"

namespace umb {

/// Searches finger timings that win a built-in level without a death: a beam search over the frames at which
/// the finger goes down or up, each candidate played headless from the start, ranked by the progress field.
class LevelSolver {
 public:
  struct Options {
    int beam = 8;              // candidates kept per round
    int step = 3;              // frames between tried toggle frames
    int minGap = 4;            // shortest hold or release, frames
    int maxToggles = 48;
    std::int64_t budget = 60000;  // plays at most
    int stallFrames = 300;     // a run that makes no progress for this long ends
    std::function<void(const std::string&)> log;
  };
  struct Result {
    bool won = false;
    std::int64_t frame = 0;            // frame of the win
    std::vector<std::int64_t> toggles; // finger down, up, down, ... after the pan tap
    InputScript script;
    std::int64_t plays = 0;
    /// Narrowest timing window (frames) of a single press or release that still wins, the others kept.
    int window = 0;
  };

  LevelSolver(int number, const LevelSource& source, Options options);
  ~LevelSolver();
  Result Solve();
  /// Centres the presses of a winning toggle list (one found by hand, or an older recording) and reports it
  /// as Solve does; not won when the list does not win without a death.
  Result Polish(const std::vector<std::int64_t>& toggles);

  /// The script of a toggle list: the tap that skips the opening pan, then down/up alternately.
  static InputScript ScriptOf(const std::vector<std::int64_t>& toggles);
  static constexpr std::int64_t kSkipDown = 30, kSkipUp = 31;

  /// Moves each toggle in turn to the middle of the frames at which it alone still wins (searching up to
  /// maxShift each way) and returns the narrowest such window in frames. A window that reaches the previous
  /// toggle or the first playable frame and is longer than maxShift counts as fully open (2 maxShift + 1).
  int Centre(std::vector<std::int64_t>& toggles, int maxShift);
  bool Wins(const std::vector<std::int64_t>& toggles);

 private:
  struct Node {
    std::vector<std::int64_t> toggles;
    RunResult::Outcome outcome = RunResult::Outcome::Timeout;
    std::int64_t end = 0;        // frame of the death, win or stall
    int stage = 0, dist = 0;     // best progress reached standing
    int air = 0;                 // best progress reached at all
    std::int64_t bestFrame = 0;  // frame it was reached
    bool Better(const Node& o) const;
  };
  Node Evaluate(std::vector<std::int64_t> toggles);

  int _number;
  Options _opt;
  std::unique_ptr<class ProgressField> _field;
  std::int64_t _plays = 0;
  std::int64_t _firstFrame = kSkipUp + 1;
  std::int64_t _winBy = 0;  // frame limit of a play while centring (0: the level's own)
};

}  // namespace umb
