#pragma once

namespace umb {

class EditorFunctionScene;
class MyLevelsController;
class Transform;

/// What the editor's hub and own-level list need from the online side: the hub's buttons to everyone's levels
/// (with the sync of finished shared levels) and sharing from the level list. The app hands the editor's online
/// part to InstallEditor at start-up. This base has nothing connected: the hub shows the player's own levels
/// only, the info window offers no SHARE, and a call writes "<name>: not connected" to the debug log and
/// returns false.
class EditorOnline {
 public:
  virtual ~EditorOnline() = default;
  /// Places the hub's online buttons on `panel` (under MY LEVELS); false when not connected.
  virtual bool BuildHubButtons(Transform* panel, EditorFunctionScene* hub);
  /// The info window offers SHARE only when this holds.
  virtual bool CanShare();
  /// Shares the list's level at `index`; false when not connected.
  virtual bool ShareLevel(MyLevelsController* list, int index);

  /// What InstallEditor was given (it must live until UninstallEditor), or the unconnected base.
  static EditorOnline& Installed();
  static void Install(EditorOnline* online);
};

}  // namespace umb
