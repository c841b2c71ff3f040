#pragma once
#include <vector>

#include "play/level_object_hooks.h"
#include "play/motion/move_loop_type.h"
#include "play/motion/waypoint_mover.h"

namespace umb {

/// Waypoint mover with a wait per point; it starts at point 0 stepping down, so its first leg wraps by its
/// loop rule.
class MoveByActionAd : public WaypointMover, public ISnapshotMover {
 public:
  float moveSpeed = 1;
  std::vector<float> delayBetweenPoints;
  MoveLoopType loopType = MoveLoopType::Reverse;

  /// Restores the snapshot; the waiting flag is left as it is. Nothing for a missing record.
  void LoadFromData(const MoveByData* data);
  void LoadFromData(const MoveByData& data) override { LoadFromData(&data); }
  MoveByData CreateData() const override { return WaypointMover::CreateData(); }

  void Start() override;

 protected:
  float LegSpeed() const override { return moveSpeed; }
  float ArrivalDelay(int index) const override;
  void OnPastLast() override;
  void OnBelowFirst() override;
};

}  // namespace umb
