#pragma once
#include <span>
#include <string>

namespace umb {

class GameObject;
class Transform;

/// One compiled level as levelc writes it (the compiled JSON form of LevelCompiler).
struct CompiledLevelText {
  int number;  // 1-based: "Levels/World1/Level" + three digits
  const char* json;
};

/// Every compiled built-in level, by number (generated at build time from assets/levels).
std::span<const CompiledLevelText> CompiledLevels();
/// The compiled text of level `number` (1-based), or nullptr.
const char* CompiledLevelJson(int number);

/// Registers "Levels/World1/LevelNNN" for every compiled level. Needs the level, play and object templates
/// registered (LevelTemplates::Register, RegisterPlayTemplates, RegisterObjectTemplates).
void RegisterBuiltInLevels();

/// Builds one compiled level under `parent`: the level template with its tilemap and walls from the map
/// object, the map object's items, the setting, the template-only extras. nullptr when the text is damaged.
GameObject* BuildCompiledLevel(const std::string& json, Transform* parent);

}  // namespace umb
