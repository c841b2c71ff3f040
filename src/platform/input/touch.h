#pragma once
#include "platform/engine/math_types.h"

namespace umb {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

/// One finger on the screen this frame; positions in screen pixels, origin top left.
struct Touch {
  int fingerId = 0;
  Vec2 position;
  Vec2 deltaPosition;  ///< movement since the previous frame
  TouchPhase phase = TouchPhase::Began;
};

}  // namespace umb
