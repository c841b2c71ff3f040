#pragma once
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/math_types.h"
#include "play/move_by_data.h"

namespace umb {

/// Common step of the older waypoint movers of the built-in levels: wait, then walk straight to the current
/// point; on arrival wait that point's delay and step the index, and let the variant apply its bounds rule.
class WaypointMover : public Component {
 public:
  /// Offsets as the template sets them; turned into world points when the mover starts.
  std::vector<Vec3> points;
  float waitingBeforRun = 0;
  int currentPointIndex = 0;
  bool shouldDelay = false;
  bool moveRightDirection = false;
  float delayTime = 0;

  const std::vector<Vec3>& WorldPoints() const { return _worldPoints; }
  /// Checkpoint snapshot: position, rotation, index and the wait left.
  MoveByData CreateData() const;

  void FixedUpdate() override;

 protected:
  /// The speed of the leg towards the current point.
  virtual float LegSpeed() const = 0;
  /// The wait on arriving at point `index`.
  virtual float ArrivalDelay(int index) const = 0;
  virtual void OnPastLast() = 0;
  virtual void OnBelowFirst() = 0;
  /// Runs before the common step; false skips the step (the sensor rule).
  virtual bool BeforeStep() { return true; }
  /// The wait before the first move.
  void BeginStartWait();
  /// Running sum from the object's position over the offsets, visiting indices from `first` in ring order.
  void BuildRunningSum(int first);
  int LastIndex() const { return static_cast<int>(_worldPoints.size()) - 1; }
  void RestoreData(const MoveByData& data);

  std::vector<Vec3> _worldPoints;
};

}  // namespace umb
