#pragma once

namespace umb {

/// The game's sound effects; the numbers are part of scene data.
enum class SoundType : int {
  APPEAR = 0,
  DIE = 1,
  GOAL = 2,
  JUMP = 3,
  PORTAL = 4,
  WALL = 5,
  GRAVITY = 6,
  CLICK = 7,
  OPEN_DOOR = 8,
  GET_KEY = 9,
};

}  // namespace umb
