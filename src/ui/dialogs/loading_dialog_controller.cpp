/*
 * Runs a waiting window on its own, without DialogManager. Start saves the time scale, sets its
 * own and pops the panel in; Update turns the icon and steps the dots; doHideAndDestroySelf
 * restores the saved scale and destroys the whole root.
 */
#include "ui/dialogs/loading_dialog_controller.h"

#include "platform/engine/game_object.h"
#include "platform/engine/time.h"
#include "platform/tween/tweens.h"
#include "platform/ui/text.h"

namespace umb {

void LoadingDialogController::Awake() { ++s_live; }
void LoadingDialogController::OnDestroy() {
  --s_live;
  // The tween's callbacks capture this object and the panel's transform.
  if (_tween) _tween->Drop();
}

void LoadingDialogController::Start() {
  _message = "Loading";
  _lastTimeScale = Time::timeScale();
  Time::setTimeScale(_ignoreTimeScale ? 1.0f : 0.0f);
  if (IsAlive(blackScreen)) blackScreen->SetActive(true);
  _isShowing = true;
  if (IsAlive(dialog)) {
    Transform* t = dialog->transform();
    _tween = Tweens::FromTo<Vec3>([t](const Vec3& s) { t->setLocalScale(s); }, Vec3{0, 0, 1}, Vec3{1, 1, 1}, 0.3f)
                 ->SetEase(Ease::OutBack)
                 ->SetUnscaled()
                 ->SetTarget(static_cast<const Component*>(this))
                 ->OnComplete([this] { _isShowing = false; });
  }
  if (messageText) messageText->SetText(DisplayText());
}

std::string LoadingDialogController::DisplayText() const {
  // Gives 0 to 3 dots: none at count 59, one at 60, three at 180 and none again at 240.
  return _message + std::string(static_cast<size_t>((_count / 60) % 4), '.');
}

void LoadingDialogController::Update() {
  // 480 and 1 both give no dots, so the wrap does not show.
  _count = _count >= 480 ? 1 : _count + 1;
  // Half a turn clockwise per second, in real time.
  if (loadingIcon) loadingIcon->RotateZ(-180 * Time::unscaledDeltaTime());
  if (messageText) messageText->SetText(DisplayText());
}

void LoadingDialogController::doHideAndDestroySelf() {
  _isHiding = true;
  Time::setTimeScale(_lastTimeScale);
  Destroy(gameObject()->transform()->root()->gameObject());
}

}  // namespace umb
