/*
 * Builds a waypoint mover's world positions outwards from its current point, which is pinned to
 * where the object stands, so starting does not make it jump.
 */
#include "play/motion/move_by_reset_action.h"

#include "platform/engine/game_object.h"
#include "play/motion/moving_body.h"

namespace umb {

void MoveByResetAction::Start() {
  EnsureMovingBody(gameObject());
  const int n = static_cast<int>(points.size());
  _worldPoints.assign(points.size(), Vec3{});
  if (n > 0) {
    // Clamped to a valid index: with three points, -1 counts as 0 and 5 as 2.
    int ci = currentPointIndex < 0 ? 0 : (currentPointIndex >= n ? n - 1 : currentPointIndex);
    _worldPoints[static_cast<size_t>(ci)] = transform()->position();
    for (int k = ci - 1; k >= 0; --k)
      _worldPoints[static_cast<size_t>(k)] = _worldPoints[static_cast<size_t>(k + 1)] - points[static_cast<size_t>(k)];
    // With the current point 0 at x 10, later steps of 3 and 2 give 13 and 15.
    for (int k = ci + 1; k < n; ++k)
      _worldPoints[static_cast<size_t>(k)] = _worldPoints[static_cast<size_t>(k - 1)] + points[static_cast<size_t>(k)];
  }
  moveRightDirection = true;
  BeginStartWait();
}

}  // namespace umb
