#pragma once
#include <string>

#include "platform/engine/component.h"
#include "play/ghost_path.h"

namespace umb {

/// A translucent character that replays a run's path by the level clock of RunRecorder, beside the player. It has
/// no body and no collider: nothing in the level knows it is there. It leaves when its path ends (in the goal).
class GhostRunner : public Component {
 public:
  /// Puts a ghost of `path` into the play scene, named `name` above it.
  static GhostRunner* Spawn(GhostPath path, const std::string& name);

  const GhostPath& Path() const { return _path; }
  void LateUpdate() override;

 private:
  GhostPath _path;
  GameObject* _look = nullptr;  // switched off while the run's character is not to be seen
  GameObject* _body = nullptr;
};

}  // namespace umb
