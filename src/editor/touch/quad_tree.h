#pragma once
#include <array>
#include <vector>

#include "editor/touch/editor_utils.h"
#include "platform/engine/component.h"

namespace umb {

class TouchObject;

/// A region quadtree of touch objects' bounding boxes. A leaf splits at its eleventh object down to depth 10;
/// each list is ordered by layer, highest first, and among equal layers by insertion. Nodes are never merged.
class QuadTree : public Component {
 public:
  static constexpr int MAX_LEVEL = 10;
  static constexpr int MAX_OBJECTS = 10;
  /// The root's region: ±2048 world units.
  static constexpr EditorRect kRootRegion{-2048, -2048, 4096, 4096};

  static QuadTree* Create(int level, EditorRect region, Transform* parent);

  int Level() const { return _level; }
  const EditorRect& Region() const { return _region; }
  bool HasNode() const { return _hasNode; }
  QuadTree* Node(int i) const { return _nodes[static_cast<std::size_t>(i)]; }
  const std::vector<TouchObject*>& Objects() const { return _objects; }

  void Add(TouchObject* obj);
  void Remove(TouchObject* obj, bool direct);
  /// The highest-layer active object whose shape holds the point, or none.
  TouchObject* GetObjectAt(Vec3 worldPos) const;

 private:
  void Add(TouchObject* obj, const EditorRect& box);
  void Split();
  int _level = 0;
  EditorRect _region;
  std::vector<TouchObject*> _objects;
  std::array<QuadTree*, 4> _nodes{};
  bool _hasNode = false;
};

}  // namespace umb
