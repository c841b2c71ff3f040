#pragma once
#include "platform/engine/ref.h"
#include "play/base_reset_object.h"

namespace umb {

class SpriteRenderer;

/// A tutorial picture that fades in while the player is near and out when it leaves.
class GuideController : public BaseResetObject {
 public:
  Ref<GameObject> guideSprite;
  float startAlpha = 0;
  float endAlpha = 1;
  bool isFadingIn = false;
  bool isFadingOut = false;
  float fadeSpeed = 2;

  float Alpha() const;

  void Start() override;
  void Update() override;
  void OnTriggerEnter2D(Collider2D* other) override;
  void OnTriggerExit2D(Collider2D* other) override;
  void DoReset() override;

 private:
  void SetAlpha(float a);
  Ref<SpriteRenderer> guideRenderer;
};

}  // namespace umb
