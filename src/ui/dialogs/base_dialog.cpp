/*
 * Scales a dialog in and out over 0.3 seconds and holds the game's time scale while it is up.
 * Start hides both parts, so DoShow has to run after it; DoShow saves the time scale that DoHide's
 * completion puts back. Both share one tween handle, and starting either kills the other's running
 * animation.
 */
#include "ui/dialogs/base_dialog.h"

#include "platform/engine/game_object.h"
#include "platform/engine/time.h"
#include "platform/tween/tweens.h"

namespace umb {

void BaseDialog::Start() {
  if (IsAlive(blackScreen)) blackScreen->SetActive(false);
  if (IsAlive(dialog)) dialog->SetActive(false);
  Initialize();
}

void BaseDialog::DoShow() {
  // Read before the pause below; otherwise DoHide would restore 0 and the game would stay frozen.
  savedTimeScale = Time::timeScale();
  if (pauseTimeScaleOnShow) Time::setTimeScale(0);
  if (IsAlive(blackScreen)) blackScreen->SetActive(true);
  if (!IsAlive(dialog)) return;
  dialog->SetActive(true);
  Transform* t = dialog->transform();
  if (_tween) _tween->Kill();
  _tween = Tweens::FromTo<Vec3>([t](const Vec3& s) { t->setLocalScale(s); }, Vec3{0, 0, 1}, Vec3{1, 1, 1}, 0.3f)
               ->SetEase(Ease::OutBack)
               ->SetUnscaled()
               ->SetTarget(static_cast<const Component*>(this))
               ->OnComplete([this] {
                 if (didShowCallback) didShowCallback();
               });
}

void BaseDialog::DoHide() {
  if (!IsAlive(dialog)) return;
  Transform* t = dialog->transform();
  if (_tween) _tween->Kill();
  // Starts from the current scale, so hiding halfway through the opening shrinks from there
  // without a jump.
  _tween = Tweens::FromTo<Vec3>([t](const Vec3& s) { t->setLocalScale(s); }, t->localScale(), Vec3{0, 0, 1}, 0.3f)
               ->SetEase(Ease::InBack)
               ->SetUnscaled()
               ->SetTarget(static_cast<const Component*>(this))
               ->OnComplete([this] {
                 if (didHideCallback) didHideCallback();
                 Time::setTimeScale(savedTimeScale);
                 // Real time: the restored scale may be 0.
                 GameObject* self = gameObject();
                 // Kept in _tween so that a dialog destroyed sooner (a scene change) cancels it.
                 _tween = Tweens::DelayedCall(0.1f, [self] { Destroy(self); }, true)->SetTarget(self);
               });
}

void BaseDialog::OnDestroy() {
  if (_tween) _tween->Drop();
}

}  // namespace umb
