#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/engine/event.h"

namespace umb {

class GameObject;
class Transform;

/// Scenes by name: a function that builds the scene's objects. Loading happens at the end of the frame:
/// every object not kept across loads is destroyed, then the builder runs.
class Scenes {
 public:
  using Builder = std::function<void()>;

  static void Register(const std::string& name, Builder builder);
  static bool Exists(const std::string& name);
  static std::vector<std::string> Names();
  /// Requests a load at the end of this frame; false when no scene has that name.
  static bool Load(const std::string& name);
  /// Loads now (from outside a frame: start-up, tests).
  static bool LoadImmediate(const std::string& name);
  static const std::string& ActiveName();
  /// Frames played in the active scene: 1 in its first frame (the frame after the load).
  static std::int64_t ActiveFrame();
  static bool HasPendingLoad();
  /// Raised after a scene has been built, with its name.
  static Event<const std::string&>& sceneLoaded();
  /// Raised before the old scene's objects are destroyed, with the new scene's name.
  static Event<const std::string&>& sceneUnloading();

  static void ProcessPendingLoad();
  static void Clear();

 private:
  static std::map<std::string, Builder>& Registry();
};

/// Object templates by resource path ("Dialogs/ConfirmDialog", "Levels/World1/Level001").
class Templates {
 public:
  using Factory = std::function<GameObject*(Transform* parent)>;

  static void Register(const std::string& path, Factory factory);
  static bool Exists(const std::string& path);
  /// A new copy of the template under `parent`; nullptr when no template has that path.
  static GameObject* Instantiate(const std::string& path, Transform* parent = nullptr);
  static std::vector<std::string> Paths(const std::string& prefix = "");
  static void Clear();

 private:
  static std::map<std::string, Factory>& Registry();
};

}  // namespace umb
