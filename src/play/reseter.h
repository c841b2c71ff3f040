#pragma once
#include "platform/engine/math_types.h"
#include "play/base_reset_object.h"

namespace umb {

/// Comes back where it started, visible and solid again, on respawn.
class Reseter : public BaseResetObject {
 public:
  Vec3 resetPosition;
  /// The object's renderer (switched off when it was hit; any component).
  Component* renderer = nullptr;
  void Start() override;
  void DoReset() override;
};

}  // namespace umb
