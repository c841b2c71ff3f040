/*
 * Mirrors the start, end and reset events of the mover on the same object in two animations: a
 * start plays them, an end fades their sprites to the start colour, a reset sets that colour at
 * once. The listeners are held from OnEnable to OnDisable, and _registered keeps them from being
 * added twice. Separately, UpdateIconScale cancels the platform's own scale so that glow and icon
 * are not stretched by it.
 */
#include "play/motion/move_platform.h"

#include <cmath>

#include "level/level_document.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/render/sprite_renderer.h"
#include "platform/tween/tweens.h"
#include "play/motion/key_door_anim.h"
#include "play/motion/move_object_action.h"
#include "play/motion/object_looks.h"

namespace umb {

namespace {
SpriteRenderer* SpriteOf(KeyDoorAnim* anim) {
  return NotDestroyed(anim) ? anim->GetComponent<SpriteRenderer>() : nullptr;
}
// Scale 4 gives 0.25; a scale of nearly zero gives 1 instead of a huge or infinite factor.
float SafeInverse(float v) { return std::fabs(v) > 1e-6f ? 1.0f / v : 1.0f; }
}  // namespace

void MovePlatform::Awake() {
  // Read before any move event is listened to, so that this is the resting colour and not one from
  // a running animation.
  if (SpriteRenderer* glow = SpriteOf(_activateAnim)) _startColor = glow->color();
}

void MovePlatform::OnEnable() {
  if (!_registered) RegisterEvents();
}

void MovePlatform::Start() { UpdateIconScale(); }

void MovePlatform::OnDisable() { UnregisterEvents(); }

void MovePlatform::RegisterEvents() {
  if (_registered) return;
  _mover = GetComponent<MoveObjectAction>();
  // _registered stays false here, so a later call can try again once the object has a mover.
  if (!_mover) return;
  _startId = _mover->MoveStartEvent().AddListener([this] { OnMoveStart(); });
  _endId = _mover->MoveEndEvent().AddListener([this] { OnMoveEnd(); });
  _resetId = _mover->MoveResetEvent().AddListener([this] { OnMoveReset(); });
  _registered = true;
}

void MovePlatform::UnregisterEvents() {
  if (!_registered) return;
  // The mover may be destroyed before the platform; its events must not be touched then, and only
  // the flag is cleared.
  if (IsAlive(_mover)) {
    _mover->MoveStartEvent().RemoveListener(_startId);
    _mover->MoveEndEvent().RemoveListener(_endId);
    _mover->MoveResetEvent().RemoveListener(_resetId);
  }
  _registered = false;
}

void MovePlatform::UpdateIconScale() {
  Vec3 s = transform()->localScale();
  if (SpriteRenderer* glow = SpriteOf(_activateAnim)) {
    // The glow reaches 0.125 cells past the platform on each side: scale 4 x 1 gives a glow of
    // 4.25 x 1.25 cells.
    Vec2 size{(std::fabs(s.x) + 0.25f) * kCellSize, (std::fabs(s.y) + 0.25f) * kCellSize};
    // Drawn for this size, so that the glow's edge is as soft on the long sides as on the short ones.
    glow->setSprite(ObjectLooks::HaloFor({std::fabs(s.x) * kCellSize, std::fabs(s.y) * kCellSize}, size));
    glow->setSize({(s.x + 0.25f) * kCellSize, (s.y + 0.25f) * kCellSize});
    // The inverse scale undoes the platform's, so the size set above holds in world units for a
    // glow parented to it.
    glow->transform()->setLocalScale({SafeInverse(s.x), SafeInverse(s.y), 1});
  }
  if (IsAlive(_activateAnim2)) {
    Transform* icon = _activateAnim2->transform();
    Vec3 is = icon->localScale();
    // On a platform of scale 3 x 1 the icon gets 0.1 x 0.3 locally, which the platform's scale
    // turns back into an even 0.3 x 0.3.
    icon->setLocalScale({0.3f * SafeInverse(s.x), 0.3f * SafeInverse(s.y), is.z});
    // The delayed call holds its own Ref and not `this`, and checks it again, since the icon may
    // be gone by the end of the frame.
    Ref<KeyDoorAnim> anim = _activateAnim2;
    // Keep the icon upright whatever the platform's own turn.
    Engine::Instance().RunAtEndOfFrame([anim] {
      if (!IsAlive(anim)) return;
      Vec3 e = anim->transform()->eulerAngles();
      anim->transform()->setEulerAngles({e.x, e.y, 0});
    });
  }
}

void MovePlatform::OnMoveStart() {
  if (IsAlive(_activateAnim)) _activateAnim->Play();
  if (IsAlive(_activateAnim2)) _activateAnim2->Play();
}

void MovePlatform::OnMoveEnd() {
  float time = IsAlive(_activateAnim) ? _activateAnim->animTime : 1;
  // Both sprites go to _startColor, which was read from the glow, and the glow's animTime sets the
  // fade for both (1 without a glow).
  for (KeyDoorAnim* anim : {_activateAnim, _activateAnim2}) {
    SpriteRenderer* sprite = SpriteOf(anim);
    if (!sprite) continue;
    anim->Stop();
    Tweens::To<Rgba>([sprite] { return sprite->color(); }, [sprite](const Rgba& c) { sprite->setColor(c); },
                     _startColor, time)
        ->SetTarget(static_cast<const Component*>(sprite));
  }
}

void MovePlatform::OnMoveReset() {
  for (KeyDoorAnim* anim : {_activateAnim, _activateAnim2}) {
    SpriteRenderer* sprite = SpriteOf(anim);
    if (!sprite) continue;
    anim->Stop();
    sprite->setColor(_startColor);
  }
}

}  // namespace umb
