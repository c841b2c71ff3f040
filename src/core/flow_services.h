#pragma once
#include <functional>
#include <optional>
#include <string>

namespace umb {

/// What the scene flow needs from subsystems above core: dialogs, analytics, level files, toasts. The app builds
/// one and hands it to InstallSceneFlow at start-up. This base is the flow with nothing connected: each call logs
/// "FlowServices: <what> is not connected" and fails, so a fake overrides only what its test watches.
class FlowServices {
 public:
  virtual ~FlowServices() = default;
  /// False when nothing could hide them.
  virtual bool HideAllDialogs();
  virtual bool ReportAnalyticsScene(const std::string& scene);
  /// Nothing when no level storage is connected; empty text when the file is missing.
  virtual std::optional<std::string> ReadLevelFile(const std::string& fileName);
  /// Shows a notice; `onHidden` runs once the player has closed it. False (and no call) when none can show.
  virtual bool ShowNotice(const std::string& message, std::function<void()> onHidden);
  /// The short message shown over the game; the base writes it to the debug log.
  virtual void ShowToast(const std::string& message);

  /// What InstallSceneFlow was given, or the unconnected base.
  static FlowServices& Installed();
};

/// The scene flow (SceneManager, GlobalDataManager) and the play scene's notices use `flow` from now on; it must
/// live until UninstallSceneFlow (or the next install).
void InstallSceneFlow(FlowServices& flow);
void UninstallSceneFlow();

/// "* New area is unlocked!" for the player.
void ShowAreaUnlockedNotice();

}  // namespace umb
