#pragma once
#include "play/motion/action_disabler.h"

namespace umb {

/// Switches the level's gravity timer on once the level-start camera pan has finished, then leaves.
class GravityDisabler : public ActionDisabler {
 public:
  void reEnableAction() override;
};

}  // namespace umb
