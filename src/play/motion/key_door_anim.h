#pragma once
#include "platform/engine/component.h"
#include "platform/engine/math_types.h"
#include "platform/tween/tween.h"

namespace umb {

class SpriteRenderer;

/// The glow colour cycle of doors and moving platforms, on the sprite of its own object.
class KeyDoorAnim : public Component {
 public:
  Rgba fromColor{1, 1, 1, 1};
  Rgba toColor{0, 0, 1, 1};
  float animTime = 1;
  bool loop = true;
  bool autoStart = true;

  float AnimationTime() const { return animTime; }
  void Play();
  void Stop();
  /// Jumps to `toColor` and animates back to `fromColor` (the handle is not kept).
  void Reserve();
  /// Back to `fromColor`; a running animation goes on.
  void Reset();
  bool IsPlaying() const { return _tweener && _tweener->isActive(); }

  void Start() override;
  void OnDestroy() override;

 private:
  SpriteRenderer* Sprite();
  TweenPtr Animate(Rgba to);
  Ref<SpriteRenderer> _sprite;
  TweenPtr _tweener;
};

}  // namespace umb
