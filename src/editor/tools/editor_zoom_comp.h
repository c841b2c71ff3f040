#pragma once
#include "platform/engine/component.h"

namespace umb {

class Camera;

/// The editor camera's zoom (its half-height in world units, a larger value shows more), restored per level
/// with the camera position and stored when the editor closes.
class EditorZoomComp : public Component {
 public:
  float _minZoom = 1, _maxZoom = 5, _defaultZoom = 4;
  /// View size units per second of holding a zoom button.
  float _zoomStep = 0.1f;
  Ref<Camera> _camera;

  float Zoom() const { return _currentZoomValue; }
  void SetZoom(float zoom);
  void DoZoomIn();
  void DoZoomOut();
  /// Zooms by `factor` keeping the world point under the screen point where it is (the mouse wheel).
  void ZoomAbout(Vec2 screen, float factor);
  /// Restores the stored camera of the edited level (or the default zoom).
  void Restore();

  void Start() override { Restore(); }
  void LateUpdate() override;
  void OnDisable() override;

 private:
  float _currentZoomValue = 4;
  // The camera as last seen: when the scene ends the camera may already be gone.
  Vec3 _lastCamera;
  bool _seen = false;
};

}  // namespace umb
