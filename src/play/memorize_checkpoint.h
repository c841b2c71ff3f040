#pragma once
#include "play/check_point.h"

namespace umb {

/// A checkpoint that takes the player's running direction when touched; taken once, stays touchable.
class MemorizeCheckpoint : public CheckPoint {
 public:
  void OnTriggerPlayer(GameObject* obj) override;
  bool CanAddCheckpoint(GameObject* /*obj*/) override { return true; }
  bool IsDisableWhenHit() override { return false; }
};

}  // namespace umb
