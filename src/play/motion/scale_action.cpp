#include "play/motion/scale_action.h"

#include "platform/engine/game_object.h"
#include "platform/engine/time.h"

namespace umb {

void ScaleAction::scaleTo(float time, float sX, float sY) {
  scaleX = sX;
  scaleY = sY;
  Vec3 s = transform()->localScale();
  currentScaleX = s.x;
  currentScaleY = s.y;
  // A zero duration jumps to the target on the next frame instead of dividing by zero.
  float t = time > 0 ? time : 1e-6f;
  deltaScaleX = (sX - s.x) / t;
  deltaScaleY = (sY - s.y) / t;
  isDone = false;
}

void ScaleAction::Update() {
  if (isDone) return;
  float dt = Time::deltaTime();
  currentScaleX += deltaScaleX * dt;
  currentScaleY += deltaScaleY * dt;
  tmpLocalScale = transform()->localScale();
  tmpLocalScale.x = currentScaleX;
  tmpLocalScale.y = currentScaleY;
  transform()->setLocalScale(tmpLocalScale);
  auto reached = [](float cur, float target, float delta) {
    return delta >= 0 ? cur >= target : cur <= target;
  };
  // An axis that does not change has trivially "reached" its target; only a changing axis can end it.
  bool xMoves = deltaScaleX != 0, yMoves = deltaScaleY != 0;
  if ((xMoves && reached(currentScaleX, scaleX, deltaScaleX)) || (yMoves && reached(currentScaleY, scaleY, deltaScaleY)) ||
      (!xMoves && !yMoves))
    onDone();
}

void ScaleAction::onDone() {
  Vec3 s = transform()->localScale();
  transform()->setLocalScale({scaleX, scaleY, s.z});
  isDone = true;
  if (isDeactiveWhenDone) {
    isDeactiveWhenDone = false;
    gameObject()->SetActive(false);
  }
  if (onScaleDoneListener) onScaleDoneListener(true);
}

}  // namespace umb
