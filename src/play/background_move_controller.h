#pragma once
#include "platform/engine/component.h"
#include "platform/engine/math_types.h"

namespace umb {

/// A background layer that moves against the camera (cameraRatio -0.5: half the camera's speed).
class BackgroundMoveController : public Component {
 public:
  float cameraRatio = -0.5f;
  void SetLastCameraPosition(Vec3 v) { _lastCameraPosition = v; }
  void Start() override;
  void Update() override;

 private:
  Ref<Transform> _mainCamTransform;
  Vec3 _lastCameraPosition;
};

}  // namespace umb
