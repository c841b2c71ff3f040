/*
 * Gives the common waypoint step a sensor gate and the rules for running off either end of the
 * list. shouldStop is the gate: Start sets it from the sensor, AtCircleWrap closes it again, and
 * BeforeStep opens it once the sensor is armed. Without a sensor at the start the mover runs
 * freely.
 */
#include "play/motion/sensor_move_by_action.h"

#include "platform/engine/game_object.h"
#include "play/motion/moving_body.h"

namespace umb {

void SensorMoveByAction::Start() {
  EnsureMovingBody(gameObject());
  BuildRunningSum(0);
  currentPointIndex = 0;
  moveRightDirection = true;
  BeginStartWait();
  if (!sensor) sensor = GetComponent<SensorObject>();
  shouldStop = sensor ? !sensor->shouldAction : false;
}

bool SensorMoveByAction::BeforeStep() {
  if (!shouldStop) return true;
  if (IsAlive(sensor) && sensor->shouldAction) {
    shouldStop = false;
    BeginStartWait();
  }
  // False even in the step that opens the gate, so the start wait begins to count down on the next
  // one.
  return false;
}

float SensorMoveByAction::LegSpeed() const {
  if (moveSpeed.empty()) return 0;
  int n = static_cast<int>(moveSpeed.size());
  // The second modulo brings negative indices into range: with 3 speeds, index 4 uses entry 1 and
  // index -1 entry 2.
  return moveSpeed[static_cast<size_t>(((currentPointIndex % n) + n) % n)];
}

void SensorMoveByAction::AtCircleWrap() {
  if (IsAlive(sensor) && !sensor->shouldAction) {
    shouldStop = true;
    return;
  }
  // Replaces the arrival delay that FixedUpdate has just set; shouldDelay is already true, so each
  // new round begins with the start wait.
  delayTime = waitingBeforRun;
}

void SensorMoveByAction::OnPastLast() {
  switch (loopType) {
    case MoveLoopType::Reverse: currentPointIndex = LastIndex(); moveRightDirection = false; break;
    case MoveLoopType::Circle: currentPointIndex = 0; AtCircleWrap(); break;
    case MoveLoopType::None: currentPointIndex = LastIndex(); break;
  }
}

void SensorMoveByAction::OnBelowFirst() {
  switch (loopType) {
    // Point 0 has just been reached, so the way back up aims at 1; on a one-point path FixedUpdate
    // pulls that index back to 0.
    case MoveLoopType::Reverse: moveRightDirection = true; currentPointIndex = 1; break;
    case MoveLoopType::Circle: currentPointIndex = LastIndex(); AtCircleWrap(); break;
    case MoveLoopType::None: currentPointIndex = 0; break;
  }
}

}  // namespace umb
