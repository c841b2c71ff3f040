/*
 * Touch handlers only record state: the start stores the finger's world point, a move raises a
 * flag, and LateUpdate turns the difference into a camera shift. PanByScreen shifts the main
 * camera directly and uses none of that state.
 */
#include "editor/tools/editor_move_comp.h"

#include "platform/engine/game_object.h"
#include "platform/input/input.h"
#include "platform/render/camera.h"

namespace umb {

namespace {
Vec3 FirstTouchWorld() {
  Camera* cam = Camera::main();
  Vec2 s = Input::touchCount() > 0 ? Input::GetTouch(0).position : Vec2{0, 0};
  return cam ? cam->ScreenToWorldPoint({s.x, s.y, 0}) : Vec3{s.x, s.y, 0};
}
}  // namespace

void EditorMoveComp::OnTouchBegan(Vec3) { _lastPosition = FirstTouchWorld(); }
void EditorMoveComp::OnTouchMoved(Vec3, Vec3) { _needUpdate = true; }
void EditorMoveComp::OnTouchEnded(Vec3) {
  _lastPosition = {};
  _needUpdate = false;
}

void EditorMoveComp::LateUpdate() {
  if (!_needUpdate || !_cameraTransform || Input::touchCount() == 0) return;
  Vec3 current = FirstTouchWorld();
  _cameraTransform->Translate({-(current.x - _lastPosition.x), -(current.y - _lastPosition.y), 0});
  // The shift changed the world point under the finger, so it is read again; storing `current`
  // would make the next step pull the camera back.
  _lastPosition = FirstTouchWorld();
}

void EditorMoveComp::PanByScreen(Vec2 from, Vec2 to) {
  Camera* cam = Camera::main();
  if (!cam) return;
  Vec3 a = cam->ScreenToWorldPoint({from.x, from.y, 0}), b = cam->ScreenToWorldPoint({to.x, to.y, 0});
  cam->transform()->Translate({-(b.x - a.x), -(b.y - a.y), 0});
}

}  // namespace umb
