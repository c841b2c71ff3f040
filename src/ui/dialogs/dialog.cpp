/*
 * Drives the open and close animations of a managed window and tells its manager about each stage.
 * Show and Hide share one tween handle, so starting one stops the other. The manager's show event
 * comes after the opening ends, its begin-hide event before the closing starts, and its hide event
 * after the manager has been told to remove the window.
 */
#include "ui/dialogs/dialog.h"

#include <algorithm>

#include "platform/engine/game_object.h"
#include "platform/tween/tweens.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/selectable.h"
#include "ui/dialogs/dialog_manager.h"

namespace umb {

float Dialog::FitScale() const {
  // A window laid out for the reference screen must not run off a narrower or shorter one (a 4:3 display):
  // it shows smaller instead, with a margin all round.
  constexpr float kMargin = 16;
  auto* rt = GetComponent<RectTransform>();
  Canvas* canvas = GetComponentInParent<Canvas>();
  if (!rt || !canvas) return 1;
  Vec2 size = rt->Size();
  UiRect screen = canvas->rootRect();
  float fit = 1;
  // A 660-wide window on a 600-wide screen gets (600 - 32) / 660, about 0.86. The smaller of the
  // two axes wins, and the start value of 1 prevents enlarging.
  if (size.x > 0) fit = std::min(fit, (screen.w - 2 * kMargin) / size.x);
  if (size.y > 0) fit = std::min(fit, (screen.h - 2 * kMargin) / size.y);
  // Keeps the scale positive on a screen no larger than the margins, where the quotient is zero or
  // negative.
  return std::max(fit, 0.1f);
}

void Dialog::Show() {
  if (_scaleTween) _scaleTween->Kill();
  _hiding = false;
  Transform* t = transform();
  const float fit = FitScale();
  _scaleTween = Tweens::FromTo<Vec3>([t](const Vec3& s) { t->setLocalScale(s); }, Vec3{0, 0, 1}, Vec3{fit, fit, 1},
                                     kAnimTime)
                    ->SetEase(Ease::OutBack)
                    ->SetUnscaled(IgnoreTimeScale)
                    ->SetTarget(gameObject())
                    ->OnComplete([this] {
                      if (_onShowCallback) _onShowCallback();
                      if (IsAlive(Manager)) Manager->OnEventDialogShow().Invoke();
                      _scaleTween.reset();
                    });
}

void Dialog::Hide() {
  if (_hiding) return;
  _hiding = true;
  for (Selectable* s : gameObject()->GetComponentsInChildren<Selectable>(true)) s->interactable = false;
  if (_scaleTween) _scaleTween->Kill();
  if (IsAlive(Manager)) Manager->OnEventDialogBeginHide().Invoke();
  Transform* t = transform();
  // The start scale is read from the transform, so closing during the opening continues from the
  // size reached.
  _scaleTween = Tweens::To<Vec3>([t] { return t->localScale(); }, [t](const Vec3& s) { t->setLocalScale(s); },
                                 Vec3{0, 0, 1}, kAnimTime)
                    ->SetEase(Ease::InBack)
                    ->SetUnscaled(IgnoreTimeScale)
                    ->SetTarget(gameObject())
                    ->OnComplete([this] {
                      // Cleared first, so isAnimating() is already false when the callbacks below
                      // run.
                      _scaleTween.reset();
                      Callback hidden = _onHideCallback;  // the callback may replace it
                      if (hidden) hidden();
                      // Looked up after the callback, which may have destroyed the manager;
                      // without one the dialog destroys its own object.
                      DialogManager* manager = IsAlive(Manager) ? Manager : nullptr;
                      if (manager) {
                        manager->RemoveDialog(this);
                        manager->OnEventDialogHide().Invoke();
                      } else {
                        Destroy(gameObject());
                      }
                    });
}

Dialog* Dialog::OnDialogDidShow(Callback callback) {
  _onShowCallback = std::move(callback);
  return this;
}

Dialog* Dialog::OnDialogDidHide(Callback callback) {
  _onHideCallback = std::move(callback);
  return this;
}

void Dialog::OnDestroy() {
  if (_scaleTween) _scaleTween->Drop();
}

}  // namespace umb
