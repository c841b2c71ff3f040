#pragma once
#include <string>

#include "platform/engine/game_object.h"
#include "platform/physics/collider2d.h"
#include "platform/physics/rigidbody2d.h"

namespace umb {

/// Whether the collider, or the body that carries it, has the tag ("Player", "MovingPlatform").
inline bool HasContactTag(const Collider2D* other, const std::string& tag) {
  if (!NotDestroyed(other)) return false;
  if (other->gameObject()->CompareTag(tag)) return true;
  Rigidbody2D* rb = other->attachedRigidbody();
  return NotDestroyed(rb) && rb->gameObject()->CompareTag(tag);
}
inline bool IsPlayerContact(const Collider2D* other) { return HasContactTag(other, "Player"); }
inline bool IsMovingPlatformContact(const Collider2D* other) { return HasContactTag(other, "MovingPlatform"); }

}  // namespace umb
