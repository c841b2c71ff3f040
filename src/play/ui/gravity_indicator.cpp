/*
 * Turns a gravity timer's reports into a ring fill and an arrow angle. Attach puts both in their
 * starting state and hands the timer a callback into OnProgress, which starts a short turn only
 * when the wanted angle changes. A shared alive flag, replaced on each Attach and cleared by
 * Detach, decides whether a callback may still reach this object.
 */
#include "play/ui/gravity_indicator.h"

#include "platform/engine/game_object.h"
#include "platform/log/debug.h"
#include "platform/tween/tweens.h"
#include "platform/ui/image.h"
#include "play/objects/gravity_changer.h"
#include "play/player_controller.h"

namespace umb {

GravityIndicator::~GravityIndicator() { Detach(); }

void GravityIndicator::Detach() {
  *_alive = false;
  if (_turn) _turn->Kill();
  _timer = nullptr;
}

void GravityIndicator::SetPlayer(PlayerController* player) { _player = player; }

void GravityIndicator::Attach(IGravityTimer* timer, PlayerController* player) {
  _timer = timer;
  *_alive = false;  // a callback given to an earlier timer stays silent
  // A new flag is needed because the earlier callback watches the old one, which must stay false.
  _alive = std::make_shared<bool>(true);
  if (player) _player = player;
  if (_turn) _turn->Kill();
  float gravity = 1;
  if (auto* changer = dynamic_cast<GravityChanger*>(timer)) {
    gravity = changer->GetCurrentGravityScale();
    std::weak_ptr<bool> alive = _alive;
    changer->SetOnGravityUpdateCallback([this, alive](float left, float g) {
      if (auto a = alive.lock(); a && *a) OnProgress(left, g);
    });
  } else if (timer) {
    Debug::Log("Gravity indicator: the timer reports no progress");
  }
  _target = AngleFor(gravity);
  if (arrow) arrow->setLocalEulerAngles({0, 0, _target});
  if (progress) progress->SetFillAmount(1);
}

float GravityIndicator::AngleFor(float gravity) const {
  // Held at 0 (door, portal, respawn wait) the body reports no gravity; the arrow keeps the one it returns to.
  if (IsAlive(_player)) gravity = _player->effectiveGravityScale();
  return gravity >= 0 ? 0.0f : 180.0f;
}

void GravityIndicator::OnProgress(float fractionLeft, float gravity) {
  if (progress) progress->SetFillAmount(fractionLeft);
  float want = AngleFor(gravity);
  // Compares with the target, not the arrow's present angle, so repeated reports of one direction
  // do not restart a running turn. Going from 1 to -1 changes it from 0 to 180.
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
