/*
 * Supplies the start, the end-of-path rules and the resets of a waypoint mover with one speed.
 * Start turns the points into world positions before the start wait begins, and the two end hooks
 * then choose the next index and direction.
 */
#include "play/motion/move_by_action.h"

#include "platform/engine/game_object.h"
#include "play/motion/moving_body.h"

namespace umb {

void MoveByAction::Start() {
  EnsureMovingBody(gameObject());
  BuildRunningSum(currentPointIndex);
  moveRightDirection = true;
  BeginStartWait();
}

void MoveByAction::OnPastLast() {
  switch (loopType) {
    case MoveLoopType::Reverse: currentPointIndex = LastIndex(); moveRightDirection = false; break;
    case MoveLoopType::Circle: currentPointIndex = 0; break;
    case MoveLoopType::None: currentPointIndex = LastIndex(); break;
  }
}

// Reverse turns upwards and aims at point 1, since point 0 is the end it has just left.
void MoveByAction::OnBelowFirst() {
  switch (loopType) {
    case MoveLoopType::Reverse: moveRightDirection = true; currentPointIndex = 1; break;
    case MoveLoopType::Circle: currentPointIndex = LastIndex(); break;
    case MoveLoopType::None: currentPointIndex = 0; break;
  }
}

void MoveByAction::reset() {
  shouldDelay = true;
  currentPointIndex = 0;
  delayTime = waitingBeforRun;
  // The world points exist only once they have been built, so an earlier reset leaves the object
  // where it is.
  if (!_worldPoints.empty()) transform()->setPosition(_worldPoints[0]);
}

void MoveByAction::LoadFromData(const MoveByData* data) {
  if (!data) return;
  RestoreData(*data);
  shouldDelay = true;
}

}  // namespace umb
