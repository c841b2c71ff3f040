/*
 * Works out the end angle from the angle stored at set-up.
 */
#include "ui/anim/ui_rotate_to.h"

#include "platform/tween/rotate_tween.h"

namespace umb {

float UIRotateTo::To() const { return RotateTween::ShortestTarget(_currRot, _rotVal); }

}  // namespace umb
