#pragma once
#include "platform/engine/component.h"
#include "platform/engine/math_types.h"

namespace umb {

/// An animated strip background: four frames stepped by time, drifting in depth, centred on the camera.
class ParallaxingBackground : public Component {
 public:
  float scrollSpeed = 1;
  float tileSizeZ = 1;
  /// The main texture offset, mirrored into this object's renderer.
  Vec2 textureOffset;
  Vec2 savedOffset;
  Vec3 startPosition;
  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDisable() override;

 private:
  Ref<Transform> cameraTransform;
};

}  // namespace umb
