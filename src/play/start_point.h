#pragma once
#include "play/check_point.h"

namespace umb {

/// Where the level starts; its rotation and mirroring give the start direction and gravity.
class StartPoint : public CheckPoint {
 public:
  void UpdateDirection() override;
  /// The start is record 0 of the checkpoint manager, never taken by touch.
  void DoActionTriggerPlayer(GameObject* /*obj*/) override {}
};

}  // namespace umb
