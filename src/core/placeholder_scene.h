#pragma once
#include "platform/engine/component.h"

namespace umb {

/// The one object of a placeholder scene. Like a real play scene, it uncovers a fade that waits for the
/// scene to be ready.
class PlaceholderScene : public Component {
 public:
  void Start() override;
};

}  // namespace umb
