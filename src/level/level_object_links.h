#pragma once
#include <functional>

#include "level/level_move_data.h"

namespace umb {

class GameObject;
class Transform;

// Interfaces through which the map builder wires the play components it does not own (movers, teleports,
// keys, doors, the player figure). Play components implement them beside Component; the builder finds them
// with dynamic_cast, so the level module never includes play headers.

/// A path mover on a level object.
class LevelMover {
 public:
  virtual ~LevelMover() = default;
  /// Takes the document's movement settings; the start is where the object now stands.
  virtual void ApplyMoveData(const LevelMoveData& data) = 0;
  virtual void SetMoverEnabled(bool on) = 0;
  /// Puts the motion back to its start (after loading in play).
  virtual void ResetToStart() = 0;
};

/// The trigger area that starts a manual mover.
class LevelMoveTriggerLink {
 public:
  virtual ~LevelMoveTriggerLink() = default;
  virtual void SetMover(LevelMover* mover) = 0;
  /// World position and scale in cells of the area.
  virtual void SetArea(Vec2 position, Vec2 scale) = 0;
};

/// Self rotation of a level object.
class LevelAutoRotator {
 public:
  virtual ~LevelAutoRotator() = default;
  virtual void SetAutoRotation(bool on, int baseRotationDegrees) = 0;
};

class LevelTeleportLink {
 public:
  virtual ~LevelTeleportLink() = default;
  /// nullptr clears the destination.
  virtual void SetTeleportDestination(Transform* destination) = 0;
};

class LevelDoorLink {
 public:
  virtual ~LevelDoorLink() = default;
};

class LevelKeyLink {
 public:
  virtual ~LevelKeyLink() = default;
  virtual void SetDoorToOpen(LevelDoorLink* door) = 0;
};

/// The controller of a player figure; the start marker switches it off so the figure stands still.
class LevelPlayerFigure {
 public:
  virtual ~LevelPlayerFigure() = default;
};

/// Factories that add the play components when an object needs one it lacks. Unset, the builder logs
/// that the kind is missing and the object keeps its data without moving.
struct LevelComponentFactories {
  static std::function<LevelMover*(GameObject*)>& Mover();
  static std::function<LevelAutoRotator*(GameObject*)>& AutoRotator();
};

}  // namespace umb
