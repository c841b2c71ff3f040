#pragma once
#include <string>

#include "platform/engine/component.h"
#include "platform/engine/math_types.h"

namespace umb {

/// The drawn look of a level item: a named shape drawn in code by the render side, its size in world units at
/// scale 1, its colour and sorting order. The render side draws every enabled look; the map builder only sets them.
class LevelItemLook : public Component {
 public:
  std::string sprite;
  Vec2 size{0.64f, 0.64f};
  Rgba color;
  int sortingOrder = 0;
};

}  // namespace umb
