#pragma once
#include "ui/anim/ui_rotate_action.h"

namespace umb {

/// Turns its element about z from 0 by a number of degrees on unscaled time; loops or removes itself.
class UIRotateBy : public UIRotateAction {
 public:
  /// Adds the action to `target` and starts it; `loopType` 0 plays once, anything else repeats.
  static UIRotateBy* createAction(GameObject* target, float runTime, float rotateValue, Ease easeType, int loopType) {
    return Start<UIRotateBy>(target, runTime, rotateValue, easeType, loopType);
  }

 protected:
  float From() const override { return 0; }
  float To() const override { return _rotVal; }
};

}  // namespace umb
