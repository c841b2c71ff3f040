#pragma once
#include <string>

#include "platform/engine/component.h"
#include "platform/engine/math_types.h"

namespace umb {

class Transform;

/// The level's background picture: scaled to cover 50 × 50 world units and kept behind the camera.
class StaticBackground : public Component {
 public:
  Vec2 _backgroundSize{50, 50};
  Ref<Transform> _camera;
  bool _loaded = false;
  /// Tag of the camera object it follows.
  std::string cameraTag = "MainCamera";

  void SetBackground(const std::string& sprite);
  void Start() override;
  void FixedUpdate() override;

 private:
  void UpdateScale();
};

}  // namespace umb
