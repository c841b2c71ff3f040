/*
 * Runs the turn shared by the rotate actions: Setup stores the settings, then Run asks the
 * subclass for both angles and starts a tween.
 */
#include "ui/anim/ui_rotate_action.h"

#include "platform/tween/tweens.h"
#include "platform/ui/rect_transform.h"

namespace umb {

void UIRotateAction::Setup(float runTime, float rotateValue, Ease easeType, int loopType) {
  _rectTrans = gameObject()->GetComponent<RectTransform>();
  _time = runTime;
  _rotVal = rotateValue;
  _easeType = easeType;
  _loopType = loopType;
  // Read only once, so a repeated turn that starts from this angle begins at the same place each
  // time.
  _currRot = transform()->localEulerAngles().z;
}

void UIRotateAction::Run() {
  Transform* t = transform();
  auto setter = [t](const float& z) {
    // Only z is replaced; x and y are read back on each step and kept.
    Vec3 e = t->localEulerAngles();
    t->setLocalEulerAngles({e.x, e.y, z});
  };
  _tween = Tweens::FromTo<float>(setter, From(), To(), _time)
               ->SetEase(_easeType)
               ->SetUnscaled()
               ->SetTarget(static_cast<const Component*>(this))
               ->OnComplete([this] {
                 // A looping action starts a new tween here and never reaches the callback or the
                 // removal below.
                 if (_loopType != 0) {
                   Run();
                   return;
                 }
                 if (_callback) _callback(gameObject());
                 Destroy(this);
               });
}

void UIRotateAction::OnDestroy() {
  if (_tween) _tween->Kill();
}

}  // namespace umb
