#pragma once

namespace umb {

/// Template paths of the motion objects (found by searching for the string); stable, as levels place them.
/// - MoveTrigger: the zone of a `Manual` mover (MoveObjectTrigger; link it with SetMoveObject, size with
///   SetScale in cells).
/// - Spinner: a six-spiked star turning by RotateAction (rotateSpeed 120); not deadly until a level adds an
///   EnemyController.
/// - Orbiter: an empty centre with the child "Orb" circling it (CircularPathAction, two cells out, -65 degrees
///   a second); the level sets the orb's local position and degreesPerSecond.
/// - WaypointBlock: a block moved by MoveByAction (set points, moveSpeed, delays, loopType), held until the
///   start pan ends (MoveDisabler) and put back on respawn (MoveByResetter).
namespace MotionTemplatePaths {
constexpr const char* MoveTrigger = "LevelObjects/MoveTrigger";
constexpr const char* Spinner = "LevelObjects/Spinner";
constexpr const char* Orbiter = "LevelObjects/Orbiter";
constexpr const char* WaypointBlock = "LevelObjects/WaypointBlock";
}  // namespace MotionTemplatePaths

/// Registers the motion object templates: the trigger zone of `Manual` movers (the play builder's
/// CreateMoveTrigger copies it), and the spinner, orbiter and waypoint block of the built-in levels; and the
/// map builder's factories of movers and self rotation for document objects.
void RegisterMotionTemplates();

}  // namespace umb
