#include "ui/anim/ui_rotate_to.h"

#include "platform/engine/game_object.h"
#include "platform/tween/rotate_tween.h"
#include "platform/tween/tweens.h"
#include "platform/ui/rect_transform.h"

namespace umb {

UIRotateTo* UIRotateTo::createAction(GameObject* target, float runTime, float rotateValue, Ease easeType,
                                     int loopType) {
  if (!IsAlive(target)) return nullptr;
  auto* action = target->AddComponent<UIRotateTo>();
  action->_rectTrans = target->GetComponent<RectTransform>();
  action->_time = runTime;
  action->_rotVal = rotateValue;
  action->_easeType = easeType;
  action->_loopType = loopType;
  action->_currRot = target->transform()->localEulerAngles().z;
  action->Run();
  return action;
}

void UIRotateTo::Run() {
  Transform* t = transform();
  auto setter = [t](const float& z) {
    Vec3 e = t->localEulerAngles();
    t->setLocalEulerAngles({e.x, e.y, z});
  };
  float end = RotateTween::ShortestTarget(_currRot, _rotVal);
  _tween = Tweens::FromTo<float>(setter, _currRot, end, _time)
               ->SetEase(_easeType)
               ->SetUnscaled()
               ->SetTarget(static_cast<const Component*>(this))
               ->OnComplete([this] {
                 if (_loopType != 0) {
                   Run();
                   return;
                 }
                 if (_callback) _callback(gameObject());
                 Destroy(this);
               });
}

void UIRotateTo::OnDestroy() {
  if (_tween) _tween->Kill();
}

}  // namespace umb
