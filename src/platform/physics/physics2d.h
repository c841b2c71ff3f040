#pragma once
#include <vector>

#include "platform/physics/physics_types.h"

namespace umb {

/// World settings and queries of the 2D physics.
class Physics2D {
 public:
  static Vec2 gravity();
  static void setGravity(Vec2 g);
  /// Layers collide unless switched off here (symmetric).
  static void IgnoreLayerCollision(int a, int b, bool ignore = true);
  static bool GetIgnoreLayerCollision(int a, int b);
  static LayerMask CollisionMaskOf(int layer);
  /// Whether trigger colliders answer queries (default true).
  static bool queriesHitTriggers();
  static void setQueriesHitTriggers(bool on);

  /// The first enabled collider on `mask` that overlaps the circle, or nullptr.
  static Collider2D* OverlapCircle(Vec2 center, float radius, LayerMask mask = kAllLayers);
  static std::vector<Collider2D*> OverlapCircleAll(Vec2 center, float radius, LayerMask mask = kAllLayers);
  static Collider2D* OverlapPoint(Vec2 point, LayerMask mask = kAllLayers);
  static RaycastHit2D Raycast(Vec2 origin, Vec2 direction, float distance, LayerMask mask = kAllLayers);
};

}  // namespace umb
