/*
 * Turns the first touch into began, moved and ended callbacks in world coordinates. InnerUpdate
 * polls once per call, drops the frame if CanHaveInput refuses it, and uses _hasBegin to tie moves
 * and ends to a begin that was reported.
 */
#include "editor/touch/input_helper.h"

#include "platform/engine/game_object.h"
#include "platform/input/input.h"
#include "platform/render/camera.h"
#include "platform/ui/event_system.h"
#include "platform/ui/text_field.h"

namespace umb {

namespace {
bool TextFieldFocused() {
  EventSystem* es = EventSystem::current();
  GameObject* sel = es ? es->selected() : nullptr;
  if (!NotDestroyed(sel)) return false;
  auto* field = sel->GetComponent<TextField>();
  return field && field->isFocused();
}

Vec3 ToWorld(Vec2 screen) {
  Camera* cam = Camera::main();
  // Without a main camera the screen coordinates pass through unchanged; either way z is 0.
  if (!cam) return {screen.x, screen.y, 0};
  Vec3 w = cam->ScreenToWorldPoint({screen.x, screen.y, 0});
  return {w.x, w.y, 0};
}
}  // namespace

bool InputHelper::CanHaveInput() { return !Input::IsPointerOverUi(-1); }

bool MobileInputHelper::CanHaveInput() {
  if (Input::touchCount() == 0) return false;
  for (const Touch& t : Input::touches())
    if (Input::IsPointerOverUi(t.fingerId)) return false;
  return !TextFieldFocused();
}

void MobileInputHelper::InnerUpdate() {
  if (!CanHaveInput()) return;
  // CanHaveInput has already refused a frame with no touches, so index 0 exists.
  Touch touch = Input::GetTouch(0);
  Vec3 pos = ToWorld(touch.position);
  switch (touch.phase) {
    case TouchPhase::Ended:
    case TouchPhase::Canceled:
      // A touch whose begin was refused, say because it started on a button, raises no end.
      if (_hasBegin && _endCallback) _endCallback(pos);
      _lastLocation = {};
      _hasBegin = false;
      break;
    case TouchPhase::Began:
      _lastLocation = pos;
      if (_beganCallback) _beganCallback(pos);
      _hasBegin = true;
      break;
    case TouchPhase::Moved:
      if (_hasBegin) {
        // Measured from the last reported position, so frames skipped in between are included in
        // the next delta.
        Vec3 delta = pos - _lastLocation;
        _lastLocation = pos;
        if (_moveCallback) _moveCallback(pos, delta);
      }
      break;
    case TouchPhase::Stationary:
      break;
  }
}

}  // namespace umb
