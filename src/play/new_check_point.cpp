/*
 * Decides when a player's contact makes this the current checkpoint, and moves the glow here from
 * the previous one. Entering and leaving run the same check, so a player who came in through the
 * air can still qualify on the way out. `added` blocks further takes; with _rememberLastState it
 * is cleared once the player has left completely. The glow fades through tweens on _glowAlpha,
 * which SetGlowAlpha passes on to the renderer.
 */
#include "play/new_check_point.h"

#include "platform/engine/game_object.h"
#include "platform/engine/world.h"
#include "platform/physics/collider2d.h"
#include "platform/tween/tweens.h"
#include "play/checkpoint_manager.h"
#include "play/level_view.h"
#include "play/map_loader.h"
#include "play/player_controller.h"

namespace umb {

void NewCheckPoint::Start() {
  UpdateDirection();
  ResetGlow();
}

void NewCheckPoint::UpdateDirection() { DirectionFromTurn(); }

bool NewCheckPoint::CanAddCheckpoint(GameObject* obj) {
  auto* player = obj ? obj->GetComponent<PlayerController>() : nullptr;
  if (!player || !player->IsInGround()) return false;
  auto& manager = CheckpointManager::GetInstance();
  if (manager.HasCheckpoint()) {
    PlayerData last = manager.GetLastCheckpoint();
    // A record of a checkpoint object sits 0.6 above it; compare the object's own position then.
    Vec2 at = last.hash != 0 ? last.worldPos : last.position.xy();
    Vec2 d = at - transform()->position().xy();
    // Refuses a repeat: within about 0.22 units (0.05 is the squared distance) of the last record,
    // facing the same way and with gravity not reversed. Gravity scales of 1 and -1 multiply to
    // -1, so a flipped player may take the same place again.
    if (d.x * d.x + d.y * d.y < 0.05f && last.isMoveRight == player->isMoveRight &&
        last.gravityScale * player->effectiveGravityScale() >= 0)
      return false;
  }
  // Without _rememberLastState the checkpoint has a fixed direction and accepts only a player
  // facing that way.
  return _rememberLastState || player->isMoveRight == movingRight;
}

void NewCheckPoint::DoActionTriggerPlayer(GameObject* obj) {
  if (added || !obj || !obj->CompareTag("Player")) return;
  // Runs for each contact while `added` is false, even when the checkpoint is then refused.
  OnTriggerPlayer(obj);
  if (!CanAddCheckpoint(obj)) return;
  if (MapLoader* map = MapLoader::instance; NotDestroyed(map) && IsAlive(map->checkPoint) &&
                                             map->checkPoint != gameObject())
    if (auto* previous = map->checkPoint->GetComponent<NewCheckPoint>()) previous->HideGlow();
  if (!_glowed) {
    // Kills a fade still under way and starts from alpha 0; otherwise ShowGlow would return early
    // because of the active tween.
    ResetGlow();
    ShowGlow();
  }
  if (_rememberLastState) {
    auto* player = obj->GetComponent<PlayerController>();
    // The player's facing and gravity replace this checkpoint's own before Take() runs.
    movingRight = player->isMoveRight;
    gravityScale = player->effectiveGravityScale();
  }
  Take();
}

void NewCheckPoint::OnTriggerEnter2D(Collider2D* other) {
  GameObject* obj = other->gameObject();
  DoActionTriggerPlayer(obj);
  // Counts contacts and not players: if the player has two colliders the count reaches 2, and
  // leaving with one does not free the checkpoint yet.
  if (obj->CompareTag("Player")) ++_enterCount;
}

void NewCheckPoint::OnTriggerExit2D(Collider2D* other) {
  GameObject* obj = other->gameObject();
  DoActionTriggerPlayer(obj);
  if (!obj->CompareTag("Player")) return;
  --_enterCount;
  if (_enterCount <= 0 && _rememberLastState) added = false;
}

void NewCheckPoint::SetGlowAlpha(float a) {
  _glowAlpha = a;
  if (IsAlive(_glowRenderer)) {
    // A fully faded glow is switched off as an object, and comes back with the first visible
    // alpha.
    _glowRenderer->SetActive(a > 0.001f);
    LevelView::SetSpriteAlpha(_glowRenderer, a);
  }
}

void NewCheckPoint::ResetGlow() {
  if (_glowTween) _glowTween->Kill();
  if (_glowTweenHide) _glowTweenHide->Kill();
  _glowTween.reset();
  _glowTweenHide.reset();
  _glowed = false;
  SetGlowAlpha(0);
}

void NewCheckPoint::ShowGlow() {
  // _glowed turns true only when the fade is complete, so the test for an active tween is what
  // stops a second call from starting another fade.
  if (!_glowRenderer || (_glowTween && _glowTween->isActive()) || _glowed) return;
  if (_glowTweenHide) _glowTweenHide->Kill();
  _glowTween = Tweens::To<float>([this] { return _glowAlpha; }, [this](const float& a) { SetGlowAlpha(a); }, 1.0f,
                                 _glowTime);
  _glowTween->SetTarget(this)->OnComplete([this] { _glowed = true; });
}

void NewCheckPoint::HideGlow() {
  if (!_glowRenderer || (_glowTweenHide && _glowTweenHide->isActive()) || !_glowed) return;
  if (_glowTween) _glowTween->Kill();
  // Starts from the present _glowAlpha, so the glow fades out without a jump; _glowed stays true
  // until it reaches 0.
  _glowTweenHide = Tweens::To<float>([this] { return _glowAlpha; }, [this](const float& a) { SetGlowAlpha(a); }, 0.0f,
                                     _glowTime);
  _glowTweenHide->SetTarget(this)->OnComplete([this] { _glowed = false; });
}

}  // namespace umb
