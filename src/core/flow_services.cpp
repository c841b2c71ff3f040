#include "core/flow_services.h"

#include "platform/log/debug.h"

namespace umb {
namespace {

struct Links {
  FlowServices::HideAllDialogsFn hideAllDialogs;
  FlowServices::AnalyticsSceneFn analyticsScene;
  FlowServices::ReadLevelFileFn readLevelFile;
  FlowServices::ShowNoticeFn showNotice;
  FlowServices::ToastFn toast;
};

Links& L() {
  static Links links;
  return links;
}

void NotConnected(const std::string& what) { Debug::Log("FlowServices: " + what + " is not connected"); }

}  // namespace

void FlowServices::ConnectHideAllDialogs(HideAllDialogsFn fn) { L().hideAllDialogs = std::move(fn); }
void FlowServices::ConnectAnalyticsScene(AnalyticsSceneFn fn) { L().analyticsScene = std::move(fn); }
void FlowServices::ConnectReadLevelFile(ReadLevelFileFn fn) { L().readLevelFile = std::move(fn); }
void FlowServices::ConnectShowNotice(ShowNoticeFn fn) { L().showNotice = std::move(fn); }
void FlowServices::ConnectToast(ToastFn fn) { L().toast = std::move(fn); }
void FlowServices::DisconnectAll() { L() = Links{}; }

bool FlowServices::HideAllDialogs() {
  if (!L().hideAllDialogs) {
    NotConnected("HideAllDialogs");
    return false;
  }
  L().hideAllDialogs();
  return true;
}

bool FlowServices::ReportAnalyticsScene(const std::string& scene) {
  if (!L().analyticsScene) {
    NotConnected("analytics scene \"" + scene + "\"");
    return false;
  }
  L().analyticsScene(scene);
  return true;
}

std::optional<std::string> FlowServices::ReadLevelFile(const std::string& fileName) {
  if (!L().readLevelFile) {
    NotConnected("level file storage (reading \"" + fileName + "\")");
    return std::nullopt;
  }
  return L().readLevelFile(fileName);
}

bool FlowServices::ShowNotice(const std::string& message, std::function<void()> onHidden) {
  if (!L().showNotice) {
    NotConnected("notice dialog (\"" + message + "\")");
    return false;
  }
  L().showNotice(message, std::move(onHidden));
  return true;
}

void FlowServices::ShowToast(const std::string& message) {
  if (L().toast) return L().toast(message);
  Debug::Log(message);
}

void ShowAreaUnlockedNotice() { FlowServices::ShowToast("* New area is unlocked!"); }

}  // namespace umb
