#pragma once
#include "play/motion/waypoint_mover.h"

namespace umb {

/// Waypoint mover whose current point is where the object stands; past the last point it goes back to 0.
class MoveByResetAction : public WaypointMover {
 public:
  float moveSpeed = 1;
  float delayBetweenPoints = 0;

  void Start() override;

 protected:
  float LegSpeed() const override { return moveSpeed; }
  float ArrivalDelay(int) const override { return delayBetweenPoints; }
  void OnPastLast() override { currentPointIndex = 0; }
  void OnBelowFirst() override { currentPointIndex = 0; }
};

}  // namespace umb
