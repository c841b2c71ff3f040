#pragma once

namespace umb {

/// Connects the orb economy to the game: the shop and buy-item dialog templates, the in-level purchases
/// (buy-item dialog, orb shop, skip and checkpoint prices) and the rewarded-video settings from the
/// environment. Call once at start-up (again after the registries were cleared).
void InstallEconomy();

}  // namespace umb
