#pragma once
#include "platform/engine/math_types.h"
#include "platform/engine/ref.h"
#include "play/base_reset_object.h"

namespace umb {

class MoveByAction;

/// Puts a waypoint mover (and its picture and collider) back at its start when the player respawns.
class MoveByResetter : public BaseResetObject {
 public:
  void Start() override;
  void DoReset() override;

 private:
  Ref<MoveByAction> moveByAct;
  Vec3 startPosition;
};

}  // namespace umb
