#pragma once

namespace umb {

/// Template paths of the level objects. The catalogue's items name the first nine; the rest serve the
/// built-in levels and effects.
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
