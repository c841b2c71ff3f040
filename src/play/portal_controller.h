#pragma once
#include "platform/engine/component.h"
#include "level/level_object_links.h"
#include "platform/engine/math_types.h"

namespace umb {

/// A teleport: the player entering it is drawn in and comes out at the paired teleport.
class PortalController : public Component, public LevelTeleportLink {
 public:
  Vec3 destination;
  bool paired = false;
  void SetDestination(Vec3 d) { destination = d; paired = true; }
  void SetTeleportDestination(Transform* to) override;
  void OnTriggerEnter2D(Collider2D* other) override;
};

}  // namespace umb
