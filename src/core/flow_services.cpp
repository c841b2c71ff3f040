/*
 * Routes the scene flow's requests to one installed object, or to a shared base instance that logs
 * and fails when none is installed. Callers fetch it through Installed() at each use, so an
 * install or uninstall takes effect from the next call.
 */
#include "core/flow_services.h"

#include "platform/log/debug.h"

namespace umb {
namespace {

// The constant false lets an unconnected method log and report failure in a single return.
bool NotConnected(const std::string& what) {
  Debug::Log("FlowServices: " + what + " is not connected");
  return false;
}

FlowServices& Unconnected() {
  static FlowServices none;
  return none;
}

// Not owned: uninstalling just clears the pointer and destroys nothing.
FlowServices* g_installed = nullptr;

}  // namespace

bool FlowServices::HideAllDialogs() { return NotConnected("HideAllDialogs"); }

bool FlowServices::ReportAnalyticsScene(const std::string& scene) {
  return NotConnected("analytics scene \"" + scene + "\"");
}

std::optional<std::string> FlowServices::ReadLevelFile(const std::string& fileName) {
  NotConnected("level file storage (reading \"" + fileName + "\")");
  return std::nullopt;
}

// The callback is dropped without being run, so a caller that gets false must do the follow-up
// itself.
bool FlowServices::ShowNotice(const std::string& message, std::function<void()>) {
  return NotConnected("notice dialog (\"" + message + "\")");
}

void FlowServices::ShowToast(const std::string& message) { Debug::Log(message); }

FlowServices& FlowServices::Installed() { return g_installed ? *g_installed : Unconnected(); }

void InstallSceneFlow(FlowServices& flow) { g_installed = &flow; }
void UninstallSceneFlow() { g_installed = nullptr; }

void ShowAreaUnlockedNotice() { FlowServices::Installed().ShowToast("* New area is unlocked!"); }

}  // namespace umb
