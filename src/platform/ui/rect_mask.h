#pragma once
#include "platform/engine/component.h"

namespace umb {

/// Clips the element's children to its rectangle, for drawing and for touches (a scroll view's viewport).
class RectMask : public Component {};

}  // namespace umb
