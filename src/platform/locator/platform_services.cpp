/*
 * Holds the installed backend and game services in two process-wide shared pointers that the
 * accessors dereference. Install must come first, and the returned references last only while
 * someone still owns the object.
 */
#include "platform/locator/platform_services.h"

#include <stdexcept>

namespace umb {

namespace {
std::shared_ptr<Backend> g_backend;
std::shared_ptr<GameServices> g_services;
}  // namespace

void PlatformServices::Install(std::shared_ptr<Backend> backend, std::shared_ptr<GameServices> services) {
  g_backend = std::move(backend);
  g_services = std::move(services);
}

void PlatformServices::Uninstall() {
  // If these are the last owners, the services are destroyed while the backend is still installed.
  g_services.reset();
  g_backend.reset();
}

bool PlatformServices::HasBackend() { return g_backend != nullptr; }
bool PlatformServices::HasGameServices() { return g_services != nullptr; }

Backend& PlatformServices::backend() {
  if (!g_backend) throw std::logic_error("no backend installed: the app (or the test) must call PlatformServices::Install");
  return *g_backend;
}

GameServices& PlatformServices::gameServices() {
  if (!g_services) throw std::logic_error("no game services installed: the app (or the test) must call PlatformServices::Install");
  return *g_services;
}

}  // namespace umb
