/*
 * Supplies the start, the per-point waits and the end-of-path rules of a waypoint mover. Start
 * sums the points from index 0 and leaves the direction alone.
 */
#include "play/motion/move_by_action_ad.h"
#include "play/motion/moving_body.h"

namespace umb {

void MoveByActionAd::Start() {
  EnsureMovingBody(gameObject());
  BuildRunningSum(0);
  currentPointIndex = 0;
  BeginStartWait();
}

// With three points and waits of 1 and 2 seconds, indices 0 and 1 return those waits and index 2
// returns 0.
float MoveByActionAd::ArrivalDelay(int index) const {
  // A template with fewer waits than points waits nothing at the extra points.
  if (index < 0 || index >= static_cast<int>(delayBetweenPoints.size())) return 0;
  return delayBetweenPoints[static_cast<size_t>(index)];
}

void MoveByActionAd::OnPastLast() {
  switch (loopType) {
    case MoveLoopType::Reverse: currentPointIndex = LastIndex(); moveRightDirection = false; break;
    case MoveLoopType::Circle: currentPointIndex = 0; break;
    case MoveLoopType::None: currentPointIndex = LastIndex(); break;
  }
}

void MoveByActionAd::OnBelowFirst() {
  switch (loopType) {
    // Reverse goes to the last point here, as Circle does, but also turns the stepping upwards.
    case MoveLoopType::Reverse: moveRightDirection = true; currentPointIndex = LastIndex(); break;
    case MoveLoopType::Circle: currentPointIndex = LastIndex(); break;
    case MoveLoopType::None: currentPointIndex = 0; break;
  }
}

void MoveByActionAd::LoadFromData(const MoveByData* data) {
  if (data) RestoreData(*data);
}

}  // namespace umb
