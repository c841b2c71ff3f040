#pragma once
#include "platform/engine/math_types.h"

namespace umb {

/// One checkpoint: where and how the player comes back.
struct PlayerData {
  Vec3 position;
  Vec3 rotation;
  Vec3 scale{1, 1, 1};
  bool isMoveRight = true;
  float gravityScale = 1;
  float gameTime = 0;
  /// Identity of the checkpoint object that made the record; 0 for automatic records.
  long long hash = 0;
  Vec2 worldPos;
  void log() const;
};

}  // namespace umb
