/*
 * Two maps lead from names to functions: one builds scenes, the other builds single object trees.
 * A scene switch has two steps: Load only notes the wanted name, and ProcessPendingLoad later
 * empties the world and runs the builder. Scene builders and template factories both run within a
 * World::BuildScope, and for a scene that scope closes before sceneLoaded is raised.
 */
#include "platform/engine/scenes.h"

#include "platform/engine/time.h"
#include "platform/engine/world.h"

namespace umb {

namespace {
std::string g_active;
std::string g_pending;
bool g_hasPending = false;
std::int64_t g_loadedAtFrame = 0;
}  // namespace

std::map<std::string, Scenes::Builder>& Scenes::Registry() {
  static std::map<std::string, Builder> registry;
  return registry;
}

// Never destroyed: engine systems that listen (input) are torn down with the engine at exit, after statics like
// these would be gone.
Event<const std::string&>& Scenes::sceneLoaded() {
  static auto* e = new Event<const std::string&>();
  return *e;
}

Event<const std::string&>& Scenes::sceneUnloading() {
  static auto* e = new Event<const std::string&>();
  return *e;
}

void Scenes::Register(const std::string& name, Builder builder) { Registry()[name] = std::move(builder); }
bool Scenes::Exists(const std::string& name) { return Registry().count(name) > 0; }

std::vector<std::string> Scenes::Names() {
  std::vector<std::string> out;
  for (auto& [name, _] : Registry()) out.push_back(name);
  return out;
}

bool Scenes::Load(const std::string& name) {
  if (!Exists(name)) return false;
  // A second request before the load is processed replaces the first, so only the last name gets
  // built.
  g_pending = name;
  g_hasPending = true;
  return true;
}

bool Scenes::LoadImmediate(const std::string& name) {
  if (!Load(name)) return false;
  ProcessPendingLoad();
  return true;
}

const std::string& Scenes::ActiveName() { return g_active; }
// A load at frame 100 gives 0 for the rest of that frame and 1 at frame 101.
std::int64_t Scenes::ActiveFrame() { return Time::frameCount() - g_loadedAtFrame; }
bool Scenes::HasPendingLoad() { return g_hasPending; }

void Scenes::ProcessPendingLoad() {
  if (!g_hasPending) return;
  // Cleared, and the name copied, before any listener or builder runs: a Load made by one of them
  // is then kept for the next call.
  g_hasPending = false;
  std::string name = g_pending;
  sceneUnloading().Invoke(name);
  World::Instance().UnloadScene();
  // Listeners of sceneUnloading still see the old active name; the builder already sees the new
  // one.
  g_active = name;
  g_loadedAtFrame = Time::frameCount();
  {
    World::BuildScope scope;
    Registry().at(name)();
  }
  sceneLoaded().Invoke(name);
}

void Scenes::Clear() {
  Registry().clear();
  g_active.clear();
  g_hasPending = false;
}

std::map<std::string, Templates::Factory>& Templates::Registry() {
  static std::map<std::string, Factory> registry;
  return registry;
}

void Templates::Register(const std::string& path, Factory factory) { Registry()[path] = std::move(factory); }
bool Templates::Exists(const std::string& path) { return Registry().count(path) > 0; }

GameObject* Templates::Instantiate(const std::string& path, Transform* parent) {
  auto it = Registry().find(path);
  if (it == Registry().end()) return nullptr;
  World::BuildScope scope;
  return it->second(parent);
}

std::vector<std::string> Templates::Paths(const std::string& prefix) {
  std::vector<std::string> out;
  // An empty prefix matches every path, and the map hands the paths out in sorted order.
  for (auto& [path, _] : Registry())
    if (path.compare(0, prefix.size(), prefix) == 0) out.push_back(path);
  return out;
}

void Templates::Clear() { Registry().clear(); }

}  // namespace umb
