#pragma once
#include <functional>

namespace umb {

/// The phase of a touch as level play reads it.
enum class PlayTouchPhase { Began, Moved, Stationary, Ended, Canceled };

/// The finger as level play sees it: how many touches are down and the first one's phase this frame. Reads the
/// engine's input (a test or replay may install its own source), once a frame. In frames without game time (a
/// dialog, the pause menu) the level sees no finger; in the first frame after, a finger that went down or up
/// meanwhile shows as beginning or ending then.
class TouchInput {
 public:
  struct State {
    int count = 0;
    PlayTouchPhase firstPhase = PlayTouchPhase::Stationary;
  };
  using Source = std::function<State()>;
  static State Current();
  /// Replaces the source (empty: back to the engine's input) and forgets what the level saw.
  static void SetSource(Source source);
  /// Forgets what the level saw (a tool starting a new run in the same process).
  static void Reset();
};

}  // namespace umb
