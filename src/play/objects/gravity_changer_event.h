#pragma once
#include "platform/engine/event.h"

namespace umb {

/// Raised with the player's gravity scale after every flip and reset of the gravity timer.
class GravityChangerEvent : public Event<float> {};

}  // namespace umb
