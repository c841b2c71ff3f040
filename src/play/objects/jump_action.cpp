/*
 * Turns the object's rotation and mirroring into a launch vector and gives it to the player on
 * touch.
 */
#include "play/objects/jump_action.h"

#include <cmath>

#include "platform/engine/game_object.h"
#include "platform/physics/collider2d.h"
#include "play/motion/contact_tags.h"
#include "play/player_controller.h"

namespace umb {

Vec2 JumpAction::LaunchDirection(float degrees, Vec2 scale) {
  float z = degrees * kDeg2Rad;
  float x = scale.x > 0 ? -std::sin(z) : std::sin(z);
  float y = std::cos(z);
  if (scale.y < 0) y = -y;
  // The threshold ignores rounding noise near upright. 0 degrees gives (0, 1); 90 degrees with
  // positive scale gives about (-2, 0).
  if (std::fabs(x) > 0.01f) x *= 2;
  return {x, y};
}

Vec2 JumpAction::Direction() const {
  Vec3 s = transform()->localScale();
  return LaunchDirection(transform()->eulerAngles().z, {s.x, s.y});
}

void JumpAction::Start() {
  if (std::fabs(Direction().x) <= 0.01f) return;
  // Only a jumper with a sideways part gets here; its box becomes a square as high as it is wide.
  if (auto* box = GetComponent<BoxCollider2D>()) box->setSize({box->size().x, box->size().x});
}

void JumpAction::OnTriggerEnter2D(Collider2D* other) {
  if (!IsPlayerContact(other)) return;
  if (PlayerController* p = PlayerController::instance; NotDestroyed(p)) p->JumpWithVector(Direction() * jumpHeight);
}

}  // namespace umb
