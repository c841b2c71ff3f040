#pragma once
#include "platform/engine/ref.h"
#include "play/motion/action_disabler.h"

namespace umb {

class MoveByAction;

/// Keeps its object's waypoint mover still until the level-start camera pan has finished.
class MoveDisabler : public ActionDisabler {
 public:
  void Start() override;
  void reEnableAction() override;

 private:
  Ref<MoveByAction> moveAction;
};

}  // namespace umb
