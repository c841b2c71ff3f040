#pragma once
#include "play/level_object_hooks.h"
#include "play/motion/move_loop_type.h"
#include "play/motion/waypoint_mover.h"

namespace umb {

/// Waypoint mover with one speed and one wait for every point; the points are a running sum taken in ring
/// order from `currentPointIndex`.
class MoveByAction : public WaypointMover, public ISnapshotMover {
 public:
  float moveSpeed = 1;
  float delayBetweenPoints = 0;
  MoveLoopType loopType = MoveLoopType::Reverse;

  /// Back to point 0 with the start wait; the direction is kept.
  void reset();
  /// Restores the snapshot and waits out its delay; nothing for a missing record.
  void LoadFromData(const MoveByData* data);
  void LoadFromData(const MoveByData& data) override { LoadFromData(&data); }
  MoveByData CreateData() const override { return WaypointMover::CreateData(); }

  void Start() override;

 protected:
  float LegSpeed() const override { return moveSpeed; }
  float ArrivalDelay(int) const override { return delayBetweenPoints; }
  void OnPastLast() override;
  void OnBelowFirst() override;
};

}  // namespace umb
