#pragma once

namespace umb {

class GameObject;
class PlayPurchases;
class Transform;

/// The in-level interface of "Level_Scene": the "Play/PauseInterface" template (game interface, pause panel,
/// death flash, black cover), the win dialog "Dialogs/WinLevelDialog" with its fireworks, and the level pausing
/// under dialogs. Its item buttons sell through `purchases`, which must outlive the templates. Call once at
/// start-up, after the play scene is registered (again after the registries were cleared).
void InstallLevelInterface(PlayPurchases& purchases);

/// The "Play/PauseInterface" template: a canvas whose root holds the PauseMenuController.
GameObject* BuildPauseInterface(Transform* parent, PlayPurchases& purchases);

}  // namespace umb
