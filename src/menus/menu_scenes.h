#pragma once
#include <string_view>

namespace umb {

class PlayPurchases;

/// The bare area-select screen's scene name (no other screen leads there).
inline constexpr std::string_view kSceneAreaSelect = "AreaSelect";

/// Registers the menu scenes (main menu, level select, statistics, about, ending, area select) and the
/// templates of the level select ("Menus/AreaPage", "Menus/PageDot", "Menus/LevelButton"). The main menu's
/// shop button opens the shop through `purchases` (placed only when it can sell), which must outlive the scenes.
void RegisterMenuScenes(PlayPurchases& purchases);

}  // namespace umb
