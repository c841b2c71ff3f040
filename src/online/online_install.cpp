/*
 * Keeps one borrowed backend pointer for the whole process, without a lock, and registers the
 * online menu before a backend is put in place.
 */
#include "online/online_install.h"

#include "online/online_level_menu.h"

namespace umb {

namespace {
Backend* g_backend = nullptr;
}  // namespace

void InstallOnline(Backend* backend) {
  OnlineLevelMenu::Register();
  UseOnlineBackend(backend);
}

void UninstallOnline() { UseOnlineBackend(nullptr); }

void UseOnlineBackend(Backend* backend) { g_backend = backend; }

Backend* OnlineBackend() { return g_backend; }

}  // namespace umb
