#pragma once
#include <functional>

namespace umb {

/// The phase of a touch as level play reads it.
enum class PlayTouchPhase { Began, Moved, Stationary, Ended, Canceled };

/// The finger as level play sees it: how many touches are down and the first one's phase this frame.
/// Reads the engine's input; a test or replay may install its own source.
class TouchInput {
 public:
  struct State {
    int count = 0;
    PlayTouchPhase firstPhase = PlayTouchPhase::Stationary;
  };
  using Source = std::function<State()>;
  static State Current();
  /// Replaces the source (empty: back to the engine's input).
  static void SetSource(Source source);
};

}  // namespace umb
