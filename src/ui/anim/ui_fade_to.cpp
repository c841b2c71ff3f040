/*
 * Fades all renderers below an element with one tween and then removes the component. The
 * named-ease overload ends in the Ease overload, which does the work. _tween first holds the fade
 * and then the short wait before removal, so killing it cancels whichever is pending.
 */
#include "ui/anim/ui_fade_to.h"

#include "platform/engine/game_object.h"
#include "platform/tween/tweens.h"
#include "ui/anim/ui_alpha.h"

namespace umb {

UIFadeTo* UIFadeTo::createAction(GameObject* obj, float time, float startAlpha, float endAlpha, Ease easeType,
                                 float delay, Callback callback) {
  if (!NotDestroyed(obj)) return nullptr;
  auto* action = obj->AddComponent<UIFadeTo>();
  action->_callback = std::move(callback);
  // The callback is stored before this call, so it is in place however soon the fade completes.
  action->fade(time, startAlpha, endAlpha, easeType, delay);
  return action;
}

void UIFadeTo::fade(float time, float from, float to, std::string_view easeType, float delay) {
  fade(time, from, to, EaseByName(easeType), delay);
}

void UIFadeTo::fade(float time, float from, float to, Ease easeType, float delay) {
  // A fade still running is stopped first, or two tweens would write the same alphas.
  if (_tween) _tween->Kill();
  // The list is taken once here, so renderers added below the element during the fade are not
  // affected.
  auto renderers = CollectUiRenderers(gameObject());
  _tween = Tweens::FromTo<float>([renderers](const float& a) { SetUiAlpha(renderers, a); }, from, to, time)
               ->SetEase(easeType)
               ->SetDelay(delay)
               ->SetUnscaled()
               ->SetTarget(static_cast<const Component*>(this))
               ->OnComplete([this] {
                 if (_callback) _callback(true);
                 // The short grace lets a callback that starts a new fade on the same element see this one done.
                 _tween = Tweens::DelayedCall(0.1f, [this] { Destroy(this); }, true)
                              ->SetTarget(static_cast<const Component*>(this));
               });
}

void UIFadeTo::OnDestroy() {
  if (_tween) _tween->Kill();
}

}  // namespace umb
