#pragma once
#include "platform/engine/math_types.h"
#include "play/base_reset_object.h"

namespace umb {

/// Comes back to its original position on respawn.
class PositionResetter : public BaseResetObject {
 public:
  Vec3 originPosition;
  void Start() override;
  void DoReset() override;
};

}  // namespace umb
