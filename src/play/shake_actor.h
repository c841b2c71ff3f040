#pragma once

namespace umb {

/// The game's three shakes.
class ShakeActor {
 public:
  static void DoWallShake();
  static void DoDieShake();
  static void DoDoorShake();
};

}  // namespace umb
