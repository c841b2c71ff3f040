#pragma once

namespace umb {

/// Template paths of the motion objects (found by searching for the string).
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
