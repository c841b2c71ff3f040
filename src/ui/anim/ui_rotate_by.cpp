/*
 * Turns an element about z from 0 to _rotVal, whatever its angle was before. createAction stores
 * the settings before calling Run, which makes one tween per turn and either starts the next or
 * finishes.
 */
#include "ui/anim/ui_rotate_by.h"

#include "platform/engine/game_object.h"
#include "platform/tween/tweens.h"
#include "platform/ui/rect_transform.h"

namespace umb {

UIRotateBy* UIRotateBy::createAction(GameObject* target, float runTime, float rotateValue, Ease easeType,
                                     int loopType) {
  if (!IsAlive(target)) return nullptr;
  auto* action = target->AddComponent<UIRotateBy>();
  action->_rectTrans = target->GetComponent<RectTransform>();
  action->_time = runTime;
  action->_rotVal = rotateValue;
  action->_easeType = easeType;
  action->_loopType = loopType;
  action->Run();
  return action;
}

void UIRotateBy::Run() {
  Transform* t = transform();
  _tween = Tweens::FromTo<float>(
               [t](const float& z) {
                 Vec3 e = t->localEulerAngles();
                 t->setLocalEulerAngles({e.x, e.y, z});
               },
               0.0f, _rotVal, _time)
               ->SetEase(_easeType)
               ->SetUnscaled()
               ->SetTarget(static_cast<const Component*>(this))
               ->OnComplete([this] {
                 // Each repeat starts at 0 again: with _rotVal 360 the turn looks continuous, with
                 // 90 the element jumps back from 90 to 0.
                 if (_loopType != 0) {
                   Run();
                   return;
                 }
                 if (_callback) _callback(gameObject());
                 Destroy(this);
               });
}

void UIRotateBy::OnDestroy() {
  // Also what ends a looping turn, which does not remove itself.
  if (_tween) _tween->Kill();
}

}  // namespace umb
