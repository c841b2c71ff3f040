/*
 * Slides an element by writing its anchored position from a tween, then reports completion and
 * removes the component.
 */
#include "ui/anim/ui_move_to.h"

#include "platform/engine/game_object.h"
#include "platform/tween/tweens.h"
#include "platform/ui/rect_transform.h"

namespace umb {

void UIMoveTo::move(float time, Vec2 fromPos, Vec2 toPos, std::string_view easeType, float delay) {
  move(time, fromPos, toPos, EaseByName(easeType), delay);
}

void UIMoveTo::move(float time, Vec2 fromPos, Vec2 toPos, Ease easeType, float delay) {
  if (!_rectTrans) _rectTrans = GetComponent<RectTransform>();
  // Without a rectangle no tween is made, so the callback is not called and the component stays on
  // the element.
  if (!_rectTrans) return;
  // Restarting replaces the running move; its callback is not passed on separately, since the
  // stored one serves the new move.
  if (_tween) _tween->Kill();
  RectTransform* rt = _rectTrans;
  _tween = Tweens::FromTo<Vec2>([rt](const Vec2& p) { rt->anchoredPosition = p; }, fromPos, toPos, time)
               ->SetEase(easeType)
               ->SetDelay(delay)
               ->SetUnscaled()
               ->SetTarget(static_cast<const Component*>(this))
               ->OnComplete([this] {
                 if (_callback) _callback(gameObject());
                 Destroy(this);
               });
}

void UIMoveTo::OnDestroy() {
  if (_tween) _tween->Kill();
}

}  // namespace umb
