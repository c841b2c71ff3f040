#include "play/ui/gravity_indicator.h"

#include "platform/engine/game_object.h"
#include "platform/log/debug.h"
#include "platform/tween/tweens.h"
#include "platform/ui/image.h"
#include "play/level_object_hooks.h"
#include "play/player_controller.h"
#include "play/ui/gravity_progress.h"

namespace umb {

void GravityIndicator::Attach(IGravityTimer* timer, PlayerController* player) {
  _timer = timer;
  if (player) _player = player;
  _warned = false;
  if (_turn) _turn->Kill();
  _target = GravityAngle();
  if (arrow) arrow->setLocalEulerAngles({0, 0, _target});
  if (progress) progress->SetFillAmount(1);
}

float GravityIndicator::GravityAngle() const {
  if (!IsAlive(_player)) return 0;
  return _player->effectiveGravityScale() >= 0 ? 0.0f : 180.0f;
}

void GravityIndicator::Tick() {
  if (!_timer) return;
  if (auto* p = dynamic_cast<IGravityProgress*>(_timer)) {
    if (progress) progress->SetFillAmount(p->GravityFractionLeft());
  } else if (!_warned) {
    _warned = true;
    Debug::Log("Gravity timer: no progress callback");
  }
  float want = GravityAngle();
  if (want == _target || !arrow) return;
  _target = want;
  Transform* t = arrow;
  if (_turn) _turn->Kill();
  _turn = Tweens::RotateZ([t] { return t->localEulerAngles().z; },
                          [t](const float& z) { t->setLocalEulerAngles({0, 0, z}); }, want, 0.1f)
              ->SetEase(Ease::Linear)
              ->SetUnscaled()
              ->SetTarget(t->gameObject());
}

}  // namespace umb
