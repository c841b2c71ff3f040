#pragma once

namespace umb {

/// Registers every scene and template of the game. Each module adds its own registration call here; the order
/// matters where a fuller template of one module replaces a plainer one of another (play before level, real
/// scenes before the placeholders).
void RegisterGameContent();

}  // namespace umb
