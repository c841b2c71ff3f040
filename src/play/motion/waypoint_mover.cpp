/*
 * Each fixed step does one thing: it is refused by BeforeStep, counts down a wait, or moves
 * towards the current world point. An arrival sets the next wait and index, and the subclass hooks
 * correct an index that has left the list. BuildRunningSum must have filled _worldPoints before
 * anything moves.
 */
#include "play/motion/waypoint_mover.h"

#include "platform/engine/game_object.h"
#include "platform/engine/time.h"

namespace umb {

void WaypointMover::FixedUpdate() {
  if (!BeforeStep()) return;
  const float dt = Time::deltaTime();
  if (shouldDelay) {
    delayTime -= dt;
    // The step that ends a wait does not move, so even a delay of 0 costs one step.
    if (delayTime < 0) shouldDelay = false;
    return;
  }
  if (_worldPoints.empty()) return;
  // A snapshot or a template may carry an index past the points; walk to the nearest real one instead.
  if (currentPointIndex < 0) currentPointIndex = 0;
  if (currentPointIndex > LastIndex()) currentPointIndex = LastIndex();
  Vec3 target = _worldPoints[static_cast<size_t>(currentPointIndex)];
  Vec3 pos = MoveTowards(transform()->position(), target, LegSpeed() * dt);
  transform()->setPosition(pos);
  // Exact comparison: it counts as arrival only when MoveTowards yields the target itself, not a
  // point near it.
  if (pos == target) {
    shouldDelay = true;
    delayTime = ArrivalDelay(currentPointIndex);
    // The index may stand one outside the list here; the hook called next decides where the walk
    // goes on.
    currentPointIndex += moveRightDirection ? 1 : -1;
    if (currentPointIndex > LastIndex()) OnPastLast();
    else if (currentPointIndex < 0) OnBelowFirst();
  }
}

void WaypointMover::BeginStartWait() {
  shouldDelay = true;
  delayTime = waitingBeforRun;
}

void WaypointMover::BuildRunningSum(int first) {
  const int n = static_cast<int>(points.size());
  _worldPoints.assign(points.size(), Vec3{});
  if (n == 0) return;
  first = ((first % n) + n) % n;
  Vec3 prev = transform()->position();
  for (int step = 0; step < n; ++step) {
    // With 3 points and first = 1 the offsets are added in the order 1, 2, 0, so point 0 ends up
    // as the start position plus all three offsets.
    int k = (first + step) % n;
    prev = prev + points[static_cast<size_t>(k)];
    _worldPoints[static_cast<size_t>(k)] = prev;
  }
}

MoveByData WaypointMover::CreateData() const {
  MoveByData d;
  d.position = transform()->position();
  d.rotation = transform()->eulerAngles();
  d.currentIndex = currentPointIndex;
  d.delayTime = delayTime;
  return d;
}

void WaypointMover::RestoreData(const MoveByData& data) {
  transform()->setPosition(data.position);
  transform()->setEulerAngles(data.rotation);
  // shouldDelay and moveRightDirection are not part of the snapshot and keep their present values.
  // An index of -1, the snapshot's default, is raised to 0 by the next moving step.
  currentPointIndex = data.currentIndex;
  delayTime = data.delayTime;
}

}  // namespace umb
