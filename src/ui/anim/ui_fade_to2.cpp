/*
 * Runs a fade whose tween is handed back to the caller for further changes. The renderers and the
 * current alpha are kept in the component, and a new Play replaces both along with the running
 * tween.
 */
#include "ui/anim/ui_fade_to2.h"

#include "platform/engine/game_object.h"
#include "platform/tween/tweens.h"
#include "ui/anim/ui_alpha.h"

namespace umb {

TweenPtr UIFadeTo2::Play(float from, float to, float duration, bool autoDestroy, Callback callback) {
  if (_tween) _tween->Kill();
  _canvasRenderers = CollectUiRenderers(gameObject());
  _alpha = from;
  // Applied at once, so the element already shows the start alpha if the caller adds a delay to
  // the returned tween.
  SetUiAlpha(_canvasRenderers, from);
  _tween = Tweens::FromTo<float>(
               [this](const float& a) {
                 _alpha = a;
                 SetUiAlpha(_canvasRenderers, a);
               },
               from, to, duration)
               ->SetEase(Ease::Linear)
               ->SetUnscaled()
               ->SetTarget(static_cast<const Component*>(this))
               ->OnComplete([this, autoDestroy, callback = std::move(callback)] {
                 if (callback) callback(gameObject());
                 if (autoDestroy) Destroy(this);
               });
  return _tween;
}

void UIFadeTo2::OnDestroy() {
  // The tween's functions use this component, so they must not run after it is gone.
  if (_tween) _tween->Kill();
}

}  // namespace umb
