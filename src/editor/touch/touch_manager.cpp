/*
 * Interprets one finger's touches, as tap, long press or drag, and raises the matching events.
 * Awake wires the input helper to the three OnTouch handlers and creates the quadtree root; Update
 * polls that helper and then advances the hold timer. _hasTouched, _moving and _holding carry the
 * state of the touch from begin to end, where they are reset together. The picked object stays the
 * same for the whole touch, even when the finger leaves its shape.
 */
#include "editor/touch/touch_manager.h"

#include <cmath>

#include "editor/touch/input_helper.h"
#include "editor/touch/level_editor_config.h"
#include "editor/touch/quad_tree.h"
#include "editor/touch/touch_object.h"
#include "persistence/user_default.h"
#include "platform/engine/game_object.h"
#include "platform/engine/time.h"

namespace umb {

TouchManager::TouchManager() = default;
TouchManager::~TouchManager() {
  // Cleared only by the current instance, so destroying an older manager leaves its replacement
  // registered.
  if (s_instance == this) s_instance = nullptr;
}

void TouchManager::Awake() {
  s_instance = this;
  _snapGrid = UserDefault::GetBool(UserDefault::KEY_USE_SNAP_GRID, true, false);
  auto input = std::make_unique<MobileInputHelper>();
  input->OnTouchBegan([this](Vec3 p) { OnTouchBegan(p); });
  input->OnTouchMoved([this](Vec3 p, Vec3 d) { OnTouchMoved(p, d); });
  input->OnTouchEnded([this](Vec3 p) { OnTouchEnded(p); });
  _input = std::move(input);
  _quad = QuadTree::Create(0, QuadTree::kRootRegion, transform());
}

void TouchManager::OnDestroy() {
  UserDefault::SetBool(UserDefault::KEY_USE_SNAP_GRID, _snapGrid, false);
  UserDefault::Flush();
  if (s_instance == this) s_instance = nullptr;
}

void TouchManager::Add(TouchObject* obj) {
  if (_quad && obj) _quad->Add(obj);
}

void TouchManager::Remove(TouchObject* obj) {
  if (_currentObject == obj) _currentObject = nullptr;
}

Vec3 TouchManager::GetSnapPosition(Vec3 pos) const {
  if (!_snapGrid) return pos;
  // Shifting by half a cell makes rounding land on centres: with a cell of 1, 1.3 becomes 0.8,
  // rounds to 1 and returns 1.5.
  auto snap = [](float v, float cell) { return (std::nearbyint(v / cell - 0.5f) + 0.5f) * cell; };
  return {snap(pos.x, LevelEditorConfig::CellSize.x), snap(pos.y, LevelEditorConfig::CellSize.y), pos.z};
}

Vec3 TouchManager::SnapObject(TouchObject* obj) {
  if (!NotDestroyed(obj)) return {};
  Vec3 p = GetSnapPosition(obj->transform()->position());
  obj->transform()->setPosition(p);
  if (auto* drag = dynamic_cast<DragObject*>(obj)) drag->_posEvent.Invoke(drag->gameObject(), p.xy());
  return p;
}

void TouchManager::Update() {
  if (_input) _input->Update();
  // A drag stops the timer, so a touch that has moved past the threshold can no longer turn into a
  // long press.
  if (_hasTouched && !_moving) {
    _timer += Time::deltaTime();
    if (_timer >= _holdTime && !_holding) {
      _holding = true;
      _startHoldEvent.Invoke(IsAlive(_currentObject) ? _currentObject->gameObject() : nullptr, _lastPosition);
    }
  }
}

void TouchManager::OnTouchBegan(Vec3 worldPos) {
  // When picking is off, the object is still null from the end of the previous touch.
  if (ObjectMoveEnabled && _quad) _currentObject = _quad->GetObjectAt(worldPos);
  _hasTouched = true;
  _holding = false;
  _moving = false;
  _lastPosition = _startPosition = worldPos;
  _timer = 0;
  _startTouchEvent.Invoke(IsAlive(_currentObject) ? _currentObject->gameObject() : nullptr, worldPos);
}

void TouchManager::OnTouchMoved(Vec3 worldPos, Vec3 delta) {
  if (!IsAlive(_currentObject)) _currentObject = nullptr;
  if (_currentObject) _currentObject->OnTouchMoved(worldPos, delta);
  // Compared with the last reported position, so slow movement adds up: at a threshold of 0.1, two
  // steps of 0.06 raise one event. The picked object has already followed both.
  if (std::fabs(worldPos.x - _lastPosition.x) > _minDragValue ||
      std::fabs(worldPos.y - _lastPosition.y) > _minDragValue) {
    _lastPosition = worldPos;
    _moveEvent.Invoke(_currentObject ? _currentObject->gameObject() : nullptr, worldPos, delta);
    _moving = true;
  }
}

void TouchManager::OnTouchEnded(Vec3 worldPos) {
  if (!IsAlive(_currentObject)) _currentObject = nullptr;
  TouchObject* obj = _currentObject;
  if (obj) {
    Vec3 at = worldPos;
    if (_snapGrid && obj->UseSnap) at = SnapObject(obj);
    obj->OnTouchEnded(at);
  }
  // Checked again because the callbacks above may have destroyed the object.
  GameObject* picked = NotDestroyed(obj) ? obj->gameObject() : nullptr;
  // A long press ends as a hold even if it was dragged afterwards; a drag without a hold raises
  // neither event.
  if (_holding)
    _endHoldEvent.Invoke(picked, worldPos);
  else if (!_moving)
    _clickEvent.Invoke(picked, worldPos);
  _endEvent.Invoke(nullptr, worldPos);
  _currentObject = nullptr;
  // Reset after the events, so listeners still see IsTouching as true during them.
  _holding = _moving = _hasTouched = false;
}

}  // namespace umb
