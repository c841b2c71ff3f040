#pragma once
#include "ui/anim/ui_rotate_action.h"

namespace umb {

/// Turns its element about z from its current angle to a target angle (the short way) on unscaled time.
class UIRotateTo : public UIRotateAction {
 public:
  /// Adds the action to `target` and starts it; `loopType` 0 plays once, anything else repeats from the same start.
  static UIRotateTo* createAction(GameObject* target, float runTime, float rotateValue, Ease easeType, int loopType) {
    return Start<UIRotateTo>(target, runTime, rotateValue, easeType, loopType);
  }

 protected:
  float From() const override { return _currRot; }
  float To() const override;
};

}  // namespace umb
