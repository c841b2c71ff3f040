#pragma once
#include <string>
#include <vector>

namespace umb {

/// Registers an empty scene under every scene name of GameConfig that has no real scene yet, so the flow
/// between scenes runs end to end before each scene is built. Returns the names it registered.
std::vector<std::string> RegisterPlaceholderScenes();
/// Whether `name` stands as an empty placeholder (its real scene is not built yet).
bool IsPlaceholderScene(const std::string& name);

}  // namespace umb
