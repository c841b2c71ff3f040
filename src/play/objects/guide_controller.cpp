/*
 * Fades a picture by moving its alpha a step per frame between startAlpha and endAlpha. The
 * trigger hooks and DoReset only set the direction flags; Update does the fading and clears a flag
 * when its end is reached. Each step starts from the current alpha, so a player who turns back in
 * mid-fade causes no jump.
 */
#include "play/objects/guide_controller.h"

#include "platform/engine/game_object.h"
#include "platform/engine/time.h"
#include "platform/render/sprite_renderer.h"
#include "play/motion/contact_tags.h"

namespace umb {

void GuideController::Start() {
  if (IsAlive(guideSprite)) guideRenderer = guideSprite->GetComponent<SpriteRenderer>();
  SetAlpha(startAlpha);
}

float GuideController::Alpha() const { return IsAlive(guideRenderer) ? guideRenderer->color().a : 0; }

void GuideController::SetAlpha(float a) {
  if (!IsAlive(guideRenderer)) return;
  Rgba c = guideRenderer->color();
  c.a = a;
  guideRenderer->setColor(c);
}

void GuideController::OnTriggerEnter2D(Collider2D* other) {
  if (!IsPlayerContact(other)) return;
  isFadingIn = true;
  isFadingOut = false;
}

void GuideController::OnTriggerExit2D(Collider2D* other) {
  if (!IsPlayerContact(other)) return;
  isFadingOut = true;
  isFadingIn = false;
}

void GuideController::Update() {
  if (!guideSprite || !IsAlive(guideRenderer)) return;
  const float step = fadeSpeed * Time::deltaTime();
  if (isFadingIn) {
    float a = Alpha() + step;
    // The last step is cut to the limit: at speed 2 and a 0.1 second frame, 0.9 would become 1.1
    // and is held at 1.
    if (a >= endAlpha) {
      a = endAlpha;
      isFadingIn = false;
    }
    SetAlpha(a);
  } else if (isFadingOut) {
    float a = Alpha() - step;
    if (a <= startAlpha) {
      a = startAlpha;
      isFadingOut = false;
    }
    SetAlpha(a);
  }
}

void GuideController::DoReset() {
  isFadingIn = false;
  isFadingOut = true;
}

}  // namespace umb
