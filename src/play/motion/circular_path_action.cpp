/*
 * Keeps the offset from the centre and turns it a little each frame, so the orbit holds its
 * starting radius and follows a moving centre.
 */
#include "play/motion/circular_path_action.h"

#include <cmath>

#include "platform/engine/game_object.h"
#include "platform/engine/time.h"
#include "play/motion/moving_body.h"

namespace umb {

void CircularPathAction::Start() {
  EnsureMovingBody(gameObject());
  if (IsAlive(center)) v = transform()->position() - center->position();
}

void CircularPathAction::Update() {
  if (!IsAlive(center)) return;
  float a = degreesPerSecond * Time::deltaTime() * kDeg2Rad;
  float c = std::cos(a), s = std::sin(a);
  // Standard rotation about z; depth stays unchanged.
  v = Vec3{v.x * c - v.y * s, v.x * s + v.y * c, v.z};
  transform()->setPosition(center->position() + v);
}

}  // namespace umb
