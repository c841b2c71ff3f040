#pragma once

namespace umb {

/// Registers the play scene "Level_Scene": camera (follow and shake), level manager with the reset registry
/// and effects, and the level loader.
void RegisterLevelScene();

/// Registers the templates of level play: the player ("Play/Player", "Play/PlayerEditor"), its effects and
/// markers ("Play/...") and the level items of this module ("Items/Start", "Items/Goal", "Items/Checkpoint0",
/// "Items/Teleport").
void RegisterPlayTemplates();

}  // namespace umb
