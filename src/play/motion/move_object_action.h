#pragma once
#include <vector>

#include "level/level_move_data.h"
#include "level/level_object_links.h"
#include "platform/engine/event.h"
#include "play/base_reset_object.h"
#include "play/level_object_hooks.h"
#include "play/motion/move_element.h"
#include "play/motion/move_path_enumerator.h"

namespace umb {

/// The path mover: the object follows offsets from its start position under a cycle rule, once its trigger
/// has fired. Steps in the physics step. Platforms, spike traps, doors and editor paths use it.
class MoveObjectAction : public BaseResetObject,
                         public IPlayerContactReceiver,
                         public IPausableMover,
                         public LevelMover {
 public:
  using CycleOptions = MoveCycleOption;
  using PossibleAccelerationType = MoveAcceleration;
  enum class MovementDirection { Ascending = 0, Descending = 1 };

  CycleOptions CycleOption = CycleOptions::BackAndForth;
  MovementDirection LoopInitialMovementDirection = MovementDirection::Ascending;
  std::vector<MoveElement> PathElements;
  float MovementSpeed = 1;
  PossibleAccelerationType AccelerationType = PossibleAccelerationType::ConstantSpeed;
  bool resetWhenPlayerRespawn = true;
  float startDelay = 0;
  MoveTrigger moveTrigger = MoveTrigger::Auto;

  Vec3 CurrentSpeed() const { return _currentSpeed; }
  virtual bool CanMove() const { return _canMove; }
  virtual void SetCanMove(bool value) { _canMove = value; }
  int StartIndex() const { return _startIndex; }
  void SetStartIndex(int index) { _startIndex = index; }

  Event<>& MoveStartEvent() { return _moveStartEvent; }
  Event<>& MoveEndEvent() { return _moveEndEvent; }
  Event<>& MoveResetEvent() { return _moveResetEvent; }

  void DoReset() override;

  virtual void Initialization();
  /// Hook on every element reached; nothing in the base.
  virtual void PointReached() {}
  virtual void EndReached();
  virtual void ExecuteUpdate();
  virtual void Move();
  virtual void MoveAlongThePath();
  virtual MovePathEnumerator GetPathEnumerator();
  virtual void ChangeDirection();
  virtual void UpdateOriginalTransformPosition(Vec3 p) { _originalTransformPosition = p; }
  virtual Vec3 GetOriginalTransformPosition() const { return _originalTransformPosition; }
  virtual void SetOriginalTransformPositionStatus(bool b) { _originalTransformPositionStatus = b; }
  virtual bool GetOriginalTransformPositionStatus() const { return _originalTransformPositionStatus; }

  void DoInitialize();
  /// Lets a held mover go; a mover that has reached its end stays there until a reset.
  void Activate();
  void OnCameraDone();
  void OnHitPlayer() override;
  void Pause() override { _paused = true; }
  void Resume() override { _paused = false; }
  /// Doors mark their own mover so that the level does not pause it while the door opens.
  bool IsDoorMover() const override { return _isDoorMover; }
  void SetDoorMover(bool value) { _isDoorMover = value; }
  bool IsPaused() const { return _paused; }
  void SetMoveTriggerType(MoveTrigger type);
  void ResetUpdateStartPosition() { _originalTransformPositionStatus = false; }
  void UpdateStartDelay() { _waiting = startDelay; }
  /// Editor preview on and off.
  void StartMoveSimulation();
  void StopMoveSimulation();

  /// Takes the settings of a level document's "move" object and initialises the mover again. The start is
  /// where the object now stands, unless it still stands where the last initialisation put it (then the start
  /// is kept, so applying the same settings twice never shifts the path).
  void ApplyMoveData(const LevelMoveData& data) override;
  /// A door's own mover ignores these three: the door sets its slide itself.
  void SetMoverEnabled(bool on) override;
  void ResetToStart() override;

  // Read-outs for the editor, the level loader and tests.
  int CurrentIndex() const { return _currentIndex; }
  int Direction() const { return _direction; }
  bool IsEndReached() const { return _endReached; }
  float Waiting() const { return _waiting; }
  bool IsActive() const { return _active; }

  void Awake() override;
  void OnEnable() override;
  void Start() override;
  void FixedUpdate() override;
  void OnDisable() override;

 protected:
  friend class MovePathEnumerator;
  void SimulationReset();

  Vec3 _originalTransformPosition;
  bool _originalTransformPositionStatus = false;
  bool _canMove = false;
  int _startIndex = 0;
  bool _active = false;
  MovePathEnumerator _currentPoint;
  int _direction = 1;
  Vec3 _initialPosition;
  Vec3 _finalPosition;
  Vec3 _previousPoint;
  float _waiting = 0;
  int _currentIndex = 0;
  float _distanceToNextPoint = 0;
  bool _endReached = false;
  bool _paused = false;
  Vec3 _currentSpeed;
  Vec3 _placedAt;  // where the last initialisation put the object
  bool _hasPlacement = false;
  bool _isDoorMover = false;
  Event<>::Id _cameraDoneListener = 0;

 private:
  Event<> _moveStartEvent;
  Event<> _moveEndEvent;
  Event<> _moveResetEvent;
};

}  // namespace umb
