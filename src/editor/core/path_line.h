#pragma once
#include <vector>

#include "level/level_document.h"
#include "platform/engine/component.h"

namespace umb {

class LineRenderer;

/// The drawn movement path of one object: a point per path element, offset by the object's start position.
class PathLine : public Component {
 public:
  LineRenderer* _lineRenderer = nullptr;

  void SetPaths(const std::vector<MovePathEntry>& path, Vec3 parentPosition);
  void NotifyPosition(int index, Vec3 pos);
  /// Closed only for a loop of more than two points.
  void SetLoop(bool loop);
  const std::vector<MovePathEntry>& Paths() const { return _paths; }

  void Awake() override;

 private:
  std::vector<MovePathEntry> _paths;
  bool _loop = false;
};

}  // namespace umb
