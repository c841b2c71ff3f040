#pragma once
#include <cstdint>

#include "platform/engine/math_types.h"

namespace umb {

class Collider2D;
class GameObject;
class Rigidbody2D;

/// A set of physics layers (bit n = layer n).
using LayerMask = std::uint32_t;
constexpr LayerMask LayerBit(int layer) { return layer >= 0 && layer < 32 ? (1u << layer) : 0u; }
constexpr LayerMask kAllLayers = 0xffffffffu;

/// What a collision callback learns about the contact.
struct Collision2D {
  Collider2D* collider = nullptr;       // the other collider
  Collider2D* otherCollider = nullptr;  // the receiver's own collider
  GameObject* gameObject = nullptr;     // the other collider's object
  Rigidbody2D* rigidbody = nullptr;     // the other collider's body, if any
  Vec2 normal;                          // from the receiver toward the other
  Vec2 point;
  Vec2 relativeVelocity;
};

struct RaycastHit2D {
  Collider2D* collider = nullptr;
  Vec2 point;
  Vec2 normal;
  float distance = 0;
  explicit operator bool() const { return collider != nullptr; }
};

}  // namespace umb
