#pragma once
#include <string_view>

namespace umb {

/// The bare area-select screen's scene name (no other screen leads there).
inline constexpr std::string_view kSceneAreaSelect = "AreaSelect";

/// Registers the menu scenes (main menu, level select, statistics, about, ending, area select) and the
/// templates of the level select ("Menus/AreaPage", "Menus/PageDot", "Menus/LevelButton").
void RegisterMenuScenes();

}  // namespace umb
