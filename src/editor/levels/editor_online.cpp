/*
 * Holds the unconnected answers of the online interface and the pointer to the installed one;
 * callers reach either through a single accessor that always yields an object.
 */
#include "editor/levels/editor_online.h"

#include "platform/log/debug.h"

namespace umb {

namespace {
EditorOnline* g_installed = nullptr;
}  // namespace

bool EditorOnline::BuildHubButtons(Transform*, EditorFunctionScene*) {
  Debug::Log("Editor hub's online lists: not connected");
  return false;
}

bool EditorOnline::CanShare() { return false; }

bool EditorOnline::ShareLevel(MyLevelsController*, int) {
  Debug::Log("Level sharing: not connected");
  return false;
}

// Install(nullptr) brings the unconnected base back.
EditorOnline& EditorOnline::Installed() {
  static EditorOnline none;
  return g_installed ? *g_installed : none;
}

void EditorOnline::Install(EditorOnline* online) { g_installed = online; }

}  // namespace umb
