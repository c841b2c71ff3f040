#pragma once
#include "platform/engine/component.h"

namespace umb {

/// Pans the editor camera with the first touch so the ground stays under the finger.
class EditorMoveComp : public Component {
 public:
  Transform* _cameraTransform = nullptr;
  void OnTouchBegan(Vec3 worldPos);
  void OnTouchMoved(Vec3 worldPos, Vec3 delta);
  void OnTouchEnded(Vec3 worldPos);
  /// Pans by a screen-pixel step of a pointer held from `from` to `to` (the desktop's right or middle drag).
  static void PanByScreen(Vec2 from, Vec2 to);
  void LateUpdate() override;

 private:
  Vec3 _lastPosition;
  bool _needUpdate = false;
};

}  // namespace umb
