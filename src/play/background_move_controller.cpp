/*
 * Shifts a layer each frame by the camera's last step times the negated cameraRatio, starting from
 * the camera position noted in Start. At -0.5 a camera step of +2 in x moves the layer +1.
 */
#include "play/background_move_controller.h"

#include "platform/engine/game_object.h"
#include "platform/engine/world.h"
#include "play/render_bridge.h"

namespace umb {

void BackgroundMoveController::Start() {
  GameObject* cam = RenderBridge::MainCamera();
  _mainCamTransform = cam ? cam->transform() : nullptr;
  if (_mainCamTransform) _lastCameraPosition = _mainCamTransform->position();
}

void BackgroundMoveController::Update() {
  if (!IsAlive(_mainCamTransform)) return;
  Vec3 cam = _mainCamTransform->position();
  Vec3 d = (_lastCameraPosition - cam) * cameraRatio;
  transform()->Translate({d.x, d.y, 0});
  _lastCameraPosition = cam;
}

}  // namespace umb
