#pragma once
#include <functional>

namespace umb {

/// Other modules (the in-level interface, the economy's buttons) add their part of "Level_Scene" here; each
/// extension runs at the end of every build of the scene, in the order added.
void AddLevelSceneExtension(std::function<void()> build);

/// Registers the play scene "Level_Scene": camera (follow and shake), level manager with the reset registry
/// and effects, and the level loader.
void RegisterLevelScene();

/// Registers the templates of level play: the player ("Play/Player", "Play/PlayerEditor"), its effects and
/// markers ("Play/...") and the level items of this module ("Items/Start", "Items/Goal", "Items/Checkpoint0",
/// "Items/Teleport"), and as "LevelObjects/Start", "LevelObjects/Goal", "LevelObjects/Checkpoint" and
/// "LevelObjects/Teleport" the same items with their pictures, for levels built from documents.
void RegisterPlayTemplates();
void RegisterDocumentItemTemplates();

}  // namespace umb
