/*
 * Adds a kinematic Rigidbody2D to an object that has a collider but no body found by the parent
 * search; other objects stay unchanged.
 */
#include "play/motion/moving_body.h"

#include "platform/engine/game_object.h"
#include "platform/physics/collider2d.h"
#include "platform/physics/rigidbody2d.h"

namespace umb {

void EnsureMovingBody(GameObject* object) {
  if (!NotDestroyed(object) || !object->GetComponent<Collider2D>()) return;
  if (object->GetComponentInParent<Rigidbody2D>()) return;
  object->AddComponent<Rigidbody2D>()->setBodyType(Rigidbody2D::BodyType::Kinematic);
}

}  // namespace umb
