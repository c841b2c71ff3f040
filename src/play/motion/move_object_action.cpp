/*
 * Moves an object along offsets from a recorded start position. Initialization is the common
 * restart: it places the object on its first point, loads the start delay and opens the can-move
 * gate, so callers set the gate again afterwards to suit the trigger. FixedUpdate then runs Move,
 * which counts down the wait, steps towards the current point and, on arrival, takes that
 * element's wait and speed and advances the enumerator. Events report start, end and reset to
 * listeners.
 */
#include "play/motion/move_object_action.h"

#include "platform/engine/game_object.h"
#include "platform/engine/time.h"
#include "play/play_events.h"
#include "play/motion/moving_body.h"

namespace umb {

void MoveObjectAction::Awake() {
  Initialization();
  SetCanMove(moveTrigger == MoveTrigger::Auto);
}

void MoveObjectAction::OnEnable() {
  BaseResetObject::OnEnable();
  // A nonzero id means the listener is already registered, which keeps it from being added twice.
  if (!_cameraDoneListener) _cameraDoneListener = PlayEvents::cameraDone().AddListener([this] { OnCameraDone(); });
}

void MoveObjectAction::OnDisable() {
  BaseResetObject::OnDisable();
  if (_cameraDoneListener) PlayEvents::cameraDone().RemoveListener(_cameraDoneListener);
  _cameraDoneListener = 0;
}

void MoveObjectAction::Start() {
  EnsureMovingBody(gameObject());
  // With an empty path Initialization returns before it creates the enumerator, hence the missing
  // owner.
  if (!PathElements.empty() && !_currentPoint.HasOwner()) {
    // The path was given after the mover was created: walk it from the start.
    bool canMove = CanMove();
    // Initialization opens the gate, so the value saved before it is put back.
    Initialization();
    SetCanMove(canMove);
  }
  if (!GetOriginalTransformPositionStatus()) {
    UpdateOriginalTransformPosition(transform()->position());
    SetOriginalTransformPositionStatus(true);
  } else if (_hasPlacement && !PathElements.empty() && transform()->position() != _placedAt) {
    // Templates are placed after they are created: where the builder put the object is its start.
    UpdateOriginalTransformPosition(transform()->position());
    // The new start keeps the current offset: an object placed at x 20 whose current point has
    // offset 2 starts from 20 and stands at 22.
    transform()->setPosition(GetOriginalTransformPosition() + _currentPoint.Current());
    _placedAt = transform()->position();
  }
  if (CanMove()) _moveStartEvent.Invoke();
}

void MoveObjectAction::FixedUpdate() {
  // Waits are counted down in Move, so they stand still too while the mover is paused or held.
  if (_paused) return;
  ExecuteUpdate();
}

void MoveObjectAction::ExecuteUpdate() {
  if (!PathElements.empty() && !_endReached && CanMove()) Move();
}

void MoveObjectAction::Initialization() {
  _endReached = false;
  _active = true;
  SetCanMove(true);
  if (PathElements.empty()) return;
  _direction = LoopInitialMovementDirection == MovementDirection::Descending ? -1 : 1;
  _currentPoint = GetPathEnumerator();
  _previousPoint = _currentPoint.Current();
  _currentPoint.MoveNext();
  if (!GetOriginalTransformPositionStatus()) {
    UpdateOriginalTransformPosition(transform()->position());
    SetOriginalTransformPositionStatus(true);
  }
  // Each pass advances one more element by the path's own cycle rule, so a start index of 2 steps
  // twice beyond the first point.
  for (int i = 0; i < _startIndex; ++i) {
    _previousPoint = _currentPoint.Current();
    _currentPoint.MoveNext();
  }
  Vec3 p = GetOriginalTransformPosition() + _currentPoint.Current();
  transform()->setPosition(p);
  // Remembered so that Start and ApplyMoveData can tell whether something else has moved the
  // object since.
  _placedAt = p;
  _hasPlacement = true;
  _waiting = startDelay;
}

MovePathEnumerator MoveObjectAction::GetPathEnumerator() { return MovePathEnumerator(this); }

// After Initialization the object already stands on its point, so the first step past the start
// delay counts as an arrival. It loads that element's speed for the first leg and adds its wait: a
// start delay of 1 and a Delay of 0.5 hold the object for about 1.5 seconds.
void MoveObjectAction::Move() {
  const float dt = Time::deltaTime();
  _waiting -= dt;
  if (_waiting > 0) {
    _currentSpeed = {};
    return;
  }
  _initialPosition = transform()->position();
  MoveAlongThePath();
  Vec3 target = GetOriginalTransformPosition() + _currentPoint.Current();
  _distanceToNextPoint = (transform()->position() - target).Length();
  if (_distanceToNextPoint < 0.001f) {
    // An index outside the path leaves the previous wait and speed in force.
    if (_currentIndex >= 0 && _currentIndex < static_cast<int>(PathElements.size())) {
      const MoveElement& e = PathElements[static_cast<size_t>(_currentIndex)];
      _waiting = e.Delay;
      MovementSpeed = e.Speed;
    }
    PointReached();
    _previousPoint = _currentPoint.Current();
    _currentPoint.MoveNext();
  }
  _finalPosition = transform()->position();
  // Speed comes from the distance really covered: 0.1 units in a 0.02 second step gives 5. A zero
  // step gives zero speed.
  _currentSpeed = dt > 0 ? (_finalPosition - _initialPosition) * (1.0f / dt) : Vec3{};
  // ExecuteUpdate stops calling Move once the end is reached, so the end event is sent once per
  // run.
  if (_endReached) {
    EndReached();
    _currentSpeed = {};
  }
}

void MoveObjectAction::MoveAlongThePath() {
  const float dt = Time::deltaTime();
  Vec3 target = GetOriginalTransformPosition() + _currentPoint.Current();
  Vec3 pos = transform()->position();
  switch (AccelerationType) {
    case PossibleAccelerationType::ConstantSpeed:
      transform()->setPosition(MoveTowards(pos, target, MovementSpeed * dt));
      break;
    case PossibleAccelerationType::EaseOut: {
      // The step is a share of the remaining gap, so the object slows as it nears the point: speed
      // 2 at 0.02 seconds covers 4 percent per step. The clamp prevents overshooting.
      float t = Clamp01(MovementSpeed * dt);
      transform()->setPosition(pos + (target - pos) * t);
      break;
    }
  }
}

void MoveObjectAction::EndReached() { _moveEndEvent.Invoke(); }

// The enumerator advances after the flip, so the next target already follows the new direction.
void MoveObjectAction::ChangeDirection() {
  _direction = -_direction;
  _currentPoint.MoveNext();
}

void MoveObjectAction::DoReset() {
  if (!resetWhenPlayerRespawn) return;
  _endReached = false;
  _currentSpeed = {};
  Initialization();
  SetCanMove(true);
  // Auto and CameraDone movers set off again at once, whereas DoInitialize releases only Auto.
  if (moveTrigger == MoveTrigger::HitPlayer || moveTrigger == MoveTrigger::Manual) SetCanMove(false);
  _moveResetEvent.Invoke();
  if (CanMove()) _moveStartEvent.Invoke();
}

void MoveObjectAction::DoInitialize() {
  Initialization();
  SetCanMove(moveTrigger == MoveTrigger::Auto);
}

void MoveObjectAction::Activate() {
  SetCanMove(true);
  if (_endReached) return;
  // A mover already under way has a nonzero speed, so activating it again does not repeat the
  // start event.
  if (_currentSpeed == Vec3{}) _moveStartEvent.Invoke();
}

void MoveObjectAction::OnCameraDone() {
  if (moveTrigger == MoveTrigger::CameraDone) Activate();
}

void MoveObjectAction::OnHitPlayer() {
  if (moveTrigger == MoveTrigger::HitPlayer) Activate();
}

void MoveObjectAction::SetMoveTriggerType(MoveTrigger type) {
  moveTrigger = type;
  SetCanMove(type == MoveTrigger::Auto);
}

// Opens the gate whatever the trigger type, so that a preview runs without its trigger.
void MoveObjectAction::SimulationReset() {
  Initialization();
  SetCanMove(true);
  _moveResetEvent.Invoke();
}

void MoveObjectAction::StartMoveSimulation() {
  SimulationReset();
  _moveStartEvent.Invoke();
  setEnabled(true);
}

void MoveObjectAction::StopMoveSimulation() {
  SimulationReset();
  _moveEndEvent.Invoke();
  // The gate was left open by the reset; switching the component off is what keeps the object
  // still.
  setEnabled(false);
}

void MoveObjectAction::ApplyMoveData(const LevelMoveData& data) {
  if (_isDoorMover) return;  // the door gives its mover its own slide
  CycleOption = data.CycleOption;
  AccelerationType = data.AccelerationType;
  _startIndex = data.StartIndex;
  startDelay = data.startDelay;
  PathElements.clear();
  for (const MovePathEntry& e : data.PathElements) PathElements.emplace_back(e);
  // Must come before DoInitialize, which records the present position as the start only when the
  // status is cleared.
  if (!_hasPlacement || transform()->position() != _placedAt) ResetUpdateStartPosition();
  moveTrigger = data.moveTrigger;
  DoInitialize();
  // Initialization skips the delay when the path is empty, so it is set here for that case too.
  UpdateStartDelay();
}

void MoveObjectAction::SetMoverEnabled(bool on) {
  if (!_isDoorMover) setEnabled(on);
}

void MoveObjectAction::ResetToStart() {
  if (_isDoorMover) return;
  _currentSpeed = {};
  DoInitialize();
}

}  // namespace umb
