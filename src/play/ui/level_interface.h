#pragma once

namespace umb {

class GameObject;
class Transform;

/// The in-level interface of "Level_Scene": the "Play/PauseInterface" template (game interface, pause panel,
/// death flash, black cover), the win dialog "Dialogs/WinLevelDialog" with its fireworks, the stat trackers'
/// win dialog, and the level pausing under dialogs. Call once at start-up, after the play scene is registered.
void RegisterLevelInterface();

/// The "Play/PauseInterface" template: a canvas whose root holds the PauseMenuController.
GameObject* BuildPauseInterface(Transform* parent);

}  // namespace umb
