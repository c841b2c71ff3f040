#pragma once
#include <string>

#include "platform/engine/game_object.h"
#include "platform/engine/scenes.h"

namespace umb {

/// Object templates from the game's resources.
class ResourcesUtils {
 public:
  /// A new copy of the template at `filePath` (under `parent` when given) and its first component of kind T,
  /// on it or its children. Nothing when no template has that path or the copy holds no T (the copy is dropped).
  template <typename T>
  static T* Load(const std::string& filePath, Transform* parent = nullptr) {
    GameObject* object = Templates::Instantiate(filePath, parent);
    if (!object) return nullptr;
    T* found = object->GetComponentInChildren<T>(true);
    if (!found) Destroy(object);
    return found;
  }
};

}  // namespace umb
