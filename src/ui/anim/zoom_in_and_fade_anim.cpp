/*
 * Hides the element on waking, then scales it with its own tween while a temporary UIFadeTo2 fades
 * it in.
 */
#include "ui/anim/zoom_in_and_fade_anim.h"

#include "platform/engine/game_object.h"
#include "platform/tween/tweens.h"
#include "ui/anim/ui_alpha.h"
#include "ui/anim/ui_fade_to2.h"

namespace umb {

void ZoomInAndFadeAnim::Awake() { SetUiAlpha(gameObject(), 0); }

void ZoomInAndFadeAnim::Play() {
  if (_tween) _tween->Kill();
  Transform* t = transform();
  _tween = Tweens::FromTo<Vec3>([t](const Vec3& s) { t->setLocalScale(s); }, _startScale, _endScale, _animTime)
               ->SetEase(_easeType)
               ->SetDelay(_delay)
               ->SetUnscaled()
               ->SetTarget(static_cast<const Component*>(this));
  // Given the same time, ease and delay as the scaling, so both run in step; the fade component
  // removes itself when done.
  gameObject()->AddComponent<UIFadeTo2>()->Play(0, 1, _animTime, true)->SetEase(_easeType)->SetDelay(_delay);
}

void ZoomInAndFadeAnim::OnDestroy() {
  if (_tween) _tween->Kill();
}

}  // namespace umb
