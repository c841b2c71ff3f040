#pragma once
#include "play/move_by_data.h"

namespace umb {

class GameObject;

/// What the play scene needs from the level objects built elsewhere (gravity, doors, hazards, motion).
/// The objects implement these on their components; the play scene finds them with FindObjectsOfType.

/// A touched "MovingPlatform" body: the player calls this when it lands on or hits it.
class IPlayerContactReceiver {
 public:
  virtual ~IPlayerContactReceiver() = default;
  virtual void OnHitPlayer() = 0;
};

/// A path mover the level loader pauses while a door opens (doors' own movers answer true to IsDoorMover).
class IPausableMover {
 public:
  virtual ~IPausableMover() = default;
  virtual void Pause() = 0;
  virtual void Resume() = 0;
  virtual bool IsDoorMover() const = 0;
};

/// A deadly object the level loader numbers: plain enemies 0..n-1, exploding ones n+1, n+2, ...
class IEnemyIndexed {
 public:
  virtual ~IEnemyIndexed() = default;
  virtual void SetIndex(int index) = 0;
  virtual int GetIndex() const = 0;
  virtual bool IsExploding() const = 0;
};

/// An object armed by a sensor; every death disarms it.
class ISensorArmed {
 public:
  virtual ~ISensorArmed() = default;
  virtual void Disarm() = 0;
};

/// Told when a level checkpoint object is taken: keys with open doors and pressed gravity buttons lock
/// themselves (LockReset) so they keep their state across later deaths.
class ICheckpointLock {
 public:
  virtual ~ICheckpointLock() = default;
  virtual void OnCheckpointTaken() = 0;
};

/// A template waypoint mover (MoveByAction, MoveByActionAd) that checkpoints snapshot and restore.
class ISnapshotMover {
 public:
  virtual ~ISnapshotMover() = default;
  virtual MoveByData CreateData() const = 0;
  virtual void LoadFromData(const MoveByData& data) = 0;
};

/// A key that the document loader links to the door of the same index.
class IDoorKey {
 public:
  virtual ~IDoorKey() = default;
  virtual void LinkDoor(GameObject* door) = 0;
};

/// The level's gravity timer as the loader and the pan drive it.
class IGravityTimer {
 public:
  virtual ~IGravityTimer() = default;
  virtual void SetTimerEnabled(bool enabled) = 0;
};

/// The glowing marker of a gravity-timer level: its presence gives the level a 2-second gravity timer.
class IGravityMarker {
 public:
  virtual ~IGravityMarker() = default;
  virtual void SetGravity(IGravityTimer* timer, class PlayerController* player) = 0;
};

/// An off-screen culling component; a level whose setting disables culling has these removed.
class ICullingComponent {
 public:
  virtual ~ICullingComponent() = default;
};

}  // namespace umb
