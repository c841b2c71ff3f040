/*
 * Keeps a copy of a path and shows it as the points of a line renderer; without a renderer the
 * path is kept but not drawn.
 */
#include "editor/core/path_line.h"

#include "platform/engine/game_object.h"
#include "platform/render/line_renderer.h"

namespace umb {

void PathLine::Awake() {
  if (!_lineRenderer) _lineRenderer = GetComponent<LineRenderer>();
}

void PathLine::SetPaths(const std::vector<MovePathEntry>& path, Vec3 parentPosition) {
  _paths = path;
  if (!_lineRenderer) return;
  std::vector<Vec3> points;
  points.reserve(path.size());
  for (const MovePathEntry& e : path)
    points.push_back({e.Position.x + parentPosition.x, e.Position.y + parentPosition.y, e.Position.z});
  _lineRenderer->SetPositions(std::move(points));
  // Applied again after the points, since closing depends on their count: two stay open, three can
  // close.
  SetLoop(_loop);
}

void PathLine::NotifyPosition(int index, Vec3 pos) {
  if (!_lineRenderer || index < 0 || index >= _lineRenderer->positionCount()) return;
  // Moves the drawn point only; the entry in _paths stays as it was.
  _lineRenderer->points[static_cast<std::size_t>(index)] = {pos.x, pos.y, 0};
}

void PathLine::SetLoop(bool loop) {
  _loop = loop;
  if (_lineRenderer) _lineRenderer->loop = loop && _lineRenderer->positionCount() > 2;
}

}  // namespace umb
