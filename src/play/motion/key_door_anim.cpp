/*
 * Tweens the colour of the object's own sprite. Play and Reserve both set the colour at one end
 * and let Animate build a tween to the other. Play's handle is kept, so Stop and IsPlaying act on
 * that tween.
 */
#include "play/motion/key_door_anim.h"

#include "platform/engine/game_object.h"
#include "platform/render/sprite_renderer.h"
#include "platform/tween/tweens.h"

namespace umb {

SpriteRenderer* KeyDoorAnim::Sprite() {
  if (!IsAlive(_sprite)) _sprite = GetComponent<SpriteRenderer>();
  return _sprite;
}

void KeyDoorAnim::Start() {
  if (autoStart) Play();
}

// Returns null when the object has no sprite, so a kept handle must be tested before use. With
// loop set, the tween runs back and forth without end.
TweenPtr KeyDoorAnim::Animate(Rgba to) {
  SpriteRenderer* sprite = Sprite();
  if (!sprite) return nullptr;
  auto t = Tweens::To<Rgba>([sprite] { return sprite->color(); }, [sprite](const Rgba& c) { sprite->setColor(c); }, to,
                            animTime);
  t->SetTarget(static_cast<const Component*>(sprite));
  if (loop) t->SetLoops(-1, LoopType::Yoyo);
  return t;
}

void KeyDoorAnim::Play() {
  Reset();
  _tweener = Animate(toColor);
}

void KeyDoorAnim::Reserve() {
  if (SpriteRenderer* sprite = Sprite()) sprite->setColor(toColor);
  Animate(fromColor);
}

void KeyDoorAnim::Reset() {
  if (SpriteRenderer* sprite = Sprite()) sprite->setColor(fromColor);
}

void KeyDoorAnim::Stop() {
  if (_tweener) _tweener->Kill(false);
}

void KeyDoorAnim::OnDestroy() { Stop(); }

}  // namespace umb
