#pragma once
#include <vector>

#include "platform/engine/ref.h"
#include "play/motion/move_loop_type.h"
#include "play/motion/sensor_object.h"
#include "play/motion/waypoint_mover.h"

namespace umb {

/// Waypoint mover held until its object's sensor is armed; with `Circle` it asks the sensor again at every
/// wrap and stops there when it is no longer armed.
class SensorMoveByAction : public WaypointMover {
 public:
  /// Speed per leg, by the index of the point the leg goes to (modulo the list).
  std::vector<float> moveSpeed;
  float delayBetweenPoints = 0;
  MoveLoopType loopType = MoveLoopType::Circle;
  Ref<SensorObject> sensor;
  bool shouldStop = false;

  void Start() override;

 protected:
  float LegSpeed() const override;
  float ArrivalDelay(int) const override { return delayBetweenPoints; }
  void OnPastLast() override;
  void OnBelowFirst() override;
  bool BeforeStep() override;

 private:
  void AtCircleWrap();
};

}  // namespace umb
