#pragma once
#include <functional>
#include <optional>
#include <string>

namespace umb {

/// What the scene flow needs from subsystems built elsewhere (dialogs, analytics, level files, toasts).
/// Their owners connect them at start-up; until then each call logs that it is not connected and fails.
class FlowServices {
 public:
  using HideAllDialogsFn = std::function<void()>;
  using AnalyticsSceneFn = std::function<void(const std::string& scene)>;
  /// The whole text of a local level file, or empty when there is none.
  using ReadLevelFileFn = std::function<std::string(const std::string& fileName)>;
  /// Shows a notice; `onHidden` runs once the player has closed it.
  using ShowNoticeFn = std::function<void(const std::string& message, std::function<void()> onHidden)>;
  using ToastFn = std::function<void(const std::string& message)>;

  static void ConnectHideAllDialogs(HideAllDialogsFn fn);
  static void ConnectAnalyticsScene(AnalyticsSceneFn fn);
  static void ConnectReadLevelFile(ReadLevelFileFn fn);
  static void ConnectShowNotice(ShowNoticeFn fn);
  static void ConnectToast(ToastFn fn);
  /// Drops every connection (tests, shutdown).
  static void DisconnectAll();

  static bool HideAllDialogs();
  static bool ReportAnalyticsScene(const std::string& scene);
  /// Nothing when no level storage is connected; empty text when the file is missing.
  static std::optional<std::string> ReadLevelFile(const std::string& fileName);
  static bool ShowNotice(const std::string& message, std::function<void()> onHidden);
  /// The short message shown over the game; the debug log while no toast is connected.
  static void ShowToast(const std::string& message);
};

/// "* New area is unlocked!" for the player.
void ShowAreaUnlockedNotice();

}  // namespace umb
