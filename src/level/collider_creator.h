#pragma once
#include <vector>

#include "platform/engine/component.h"

namespace umb {

class Tilemap;

/// Covers the solid wall tiles with few box colliders: one child "Wall {i}" per merged rectangle.
class ColliderCreator : public Component {
 public:
  Ref<Tilemap> tilemap;
  std::vector<int> wallTileIds{0, 1};

  void Start() override { CreateCollider(); }
  /// Rebuilds the colliders from the tilemap; surplus children of an earlier run are destroyed.
  void CreateCollider();
  int colliderCount() const { return _count; }

 private:
  int _count = 0;
};

}  // namespace umb
