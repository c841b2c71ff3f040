#pragma once

namespace umb {

/// Template paths of the level objects. These strings are what the catalogue's items (the first nine), the
/// map builder and the compiled built-in levels instantiate: keep them stable. Every template is built at
/// the origin, unrotated, scale 1 (one cell); placement, turn and scale come from the level. What each
/// carries, and what a level may set on it after instantiating:
/// - Spike, RectEnemy: deadly trigger (EnemyController) culled off screen (SpriteCullerDisabler).
/// - SpikeTrap: a spike with a path mover (down one cell and back, 0.5 s waits); a level may replace the path.
/// - GravityButton: GravityButtonController (moveDistance one cell); the turn sets where it slides.
/// - Jumper: JumpAction (jumpHeight 7) with its glow and JumpEffectCuller; turn and mirror set the launch.
/// - GravityChanger: the marker (GravityChangerObject); its presence gives the level a 2-second timer.
/// - MovingPlatform: kinematic body tagged "MovingPlatform", MoveObjectAction (empty path: the level gives
///   it one) and MovePlatform with its glow and icon; scale it for a wider platform.
/// - Key, Door: Key (link it with Key::LinkDoor) and Door (slides up one cell in 1.5 s along its own up).
/// - Guide: GuideController over a 4 x 4 cell trigger; the picture is the child "GuidePicture" (guideSprite)
///   1.5 cells up; a level may resize the BoxCollider2D and move or turn the picture.
/// - Sensor: Sensor over a 2 x 2 cell trigger; fill Sensor::objectArray with the objects it arms.
/// - Breakable (ExploiseAction), ExplodingEnemy (EnemyExploiseAction): smashed by moving platforms.
/// - KeyPickupEffect, ExplosionEffect: short bursts that remove themselves.
/// The motion templates (trigger zone, spinner, orbiter, waypoint block) are in play/motion/motion_templates.h.
namespace ObjectTemplatePaths {
constexpr const char* Spike = "LevelObjects/Spike";
constexpr const char* RectEnemy = "LevelObjects/RectEnemy";
constexpr const char* SpikeTrap = "LevelObjects/SpikeTrap";
constexpr const char* GravityButton = "LevelObjects/GravityButton";
constexpr const char* Jumper = "LevelObjects/Jumper";
constexpr const char* GravityChanger = "LevelObjects/GravityChanger";
constexpr const char* MovingPlatform = "LevelObjects/MovingPlatform";
constexpr const char* Key = "LevelObjects/Key";
constexpr const char* Door = "LevelObjects/Door";
constexpr const char* Guide = "LevelObjects/Guide";
constexpr const char* Sensor = "LevelObjects/Sensor";
constexpr const char* Breakable = "LevelObjects/Breakable";
constexpr const char* ExplodingEnemy = "LevelObjects/ExplodingEnemy";
constexpr const char* KeyPickupEffect = "Effects/KeyPickup";
constexpr const char* ExplosionEffect = "Effects/Explosion";
}  // namespace ObjectTemplatePaths

/// Registers the level object templates and the level loader's gravity-timer factory; also registers the
/// motion templates.
void RegisterObjectTemplates();

}  // namespace umb
