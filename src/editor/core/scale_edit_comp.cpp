/*
 * Lets an object be resized by four handles on a frame. SetTarget records the starting size and
 * scale, and Layout places the frame and handles. A handle's move reaches ChangeSize, which works
 * out the new size, lays the frame out again and reports the scale through OnScaleChanged; the end
 * of a drag also snaps the scale.
 */
#include "editor/core/scale_edit_comp.h"

#include <algorithm>
#include <cmath>

#include "editor/touch/editor_utils.h"
#include "editor/touch/touch_object.h"
#include "platform/engine/game_object.h"
#include "platform/render/line_renderer.h"
#include "play/motion/move_object_trigger.h"

namespace umb {

namespace {
constexpr float kMinSize = 0.05f;
// The order is left, top, right, bottom, and _handlers must be filled in the same order, because
// Layout pairs them by index.
constexpr Vec2 kHandleDir[4] = {{-0.5f, 0}, {0, 0.5f}, {0.5f, 0}, {0, -0.5f}};
}  // namespace

void ScaleEditComp::BindHandlers() {
  for (ScaleHandlerObject* h : _handlers) {
    if (!h) continue;
    // Each call adds listeners, so binding the same handles twice would report every change twice.
    h->PositionEvent().AddListener([this](GameObject* o, Vec2 p) { OnHanlderPositionChanged(o, p); });
    h->_finishDragEvent.AddListener([this](GameObject* o, Vec2 p) { OnHandlerPositionFinish(o, p); });
  }
}

void ScaleEditComp::SetTarget(GameObject* owner) {
  _owner = NotDestroyed(owner) ? owner : nullptr;
  gameObject()->SetActive(_owner != nullptr);
  if (!_owner) return;
  _currentSize = _startSize = EditorUtils::GetObjectSize(_owner, true);
  // The frame becomes a sibling of the owner, not its child, so the owner's changing scale does
  // not stretch it.
  transform()->SetParent(_owner->transform()->parent(), true);
  Follow();
  Vec3 s = _owner->transform()->localScale();
  _startScale = {s.x, s.y};
  // For a trigger, its own scale is the starting point in place of the transform's.
  if (auto* trigger = _owner->GetComponent<MoveObjectTrigger>()) _startScale = trigger->Scale();
  Layout();
}

void ScaleEditComp::LateUpdate() {
  // SetTarget(nullptr) clears _owner, so the next line does not follow a destroyed object.
  if (_owner && !IsAlive(_owner)) SetTarget(nullptr);
  if (_owner) Follow();
}

void ScaleEditComp::Follow() {
  Vec3 p = _owner->transform()->position();
  transform()->setPosition(p);
}

void ScaleEditComp::Layout() {
  float w = _currentSize.x + 2 * _padding, h = _currentSize.y + 2 * _padding;
  if (_rect) {
    _rect->useWorldSpace = false;
    _rect->loop = true;
    _rect->SetPositions({{-w / 2, -h / 2, 0}, {w / 2, -h / 2, 0}, {w / 2, h / 2, 0}, {-w / 2, h / 2, 0}});
  }
  for (std::size_t i = 0; i < _handlers.size(); ++i) {
    ScaleHandlerObject* handle = _handlers[i];
    if (!handle) continue;
    Vec3 lp = handle->transform()->localPosition();
    handle->transform()->setLocalPosition({w * kHandleDir[i].x, h * kHandleDir[i].y, lp.z});
    // Noted after placing, so that ChangeSize measures the next move from the handle's resting
    // place.
    _handlerPos[i] = handle->transform()->localPosition();
    handle->Reindex();
  }
}

float ScaleEditComp::SnapScale(float s, float threshold) {
  // Rounds to tenths, then to a whole number if that is near. With a threshold of 0.1, 1.87 gives
  // 1.9 and then 2, while 1.84 gives 1.8 and stays.
  float tenth = std::floor(0.5f + s * 10) / 10;
  float whole = (s < 0 ? -1.0f : 1.0f) * std::floor(std::fabs(s) + 0.5f);
  // A hair of slack: tenths are not exact in binary, and 1.9 or 2.1 must count as within 0.1 of 2.
  if (std::fabs(tenth - whole) <= threshold + 1e-4f) tenth = whole;
  // The floor of 0.1 holds for the size; a flipped object keeps its flip.
  float sign = s < 0 ? -1.0f : 1.0f;
  // The sign comes from s because tenth may be 0 by now: -0.04 rounds to 0 and returns as -0.1.
  return sign * std::max(0.1f, std::fabs(tenth));
}

void ScaleEditComp::OnHanlderPositionChanged(GameObject* obj, Vec2) { ChangeSize(obj, false); }
void ScaleEditComp::OnHandlerPositionFinish(GameObject* obj, Vec2) { ChangeSize(obj, true); }

void ScaleEditComp::ChangeSize(GameObject* handleObject, bool snap) {
  if (!_owner || !NotDestroyed(handleObject)) return;
  auto* moved = handleObject->GetComponent<ScaleHandlerObject>();
  if (!moved) return;
  std::size_t slot = _handlers.size();
  for (std::size_t i = 0; i < _handlers.size(); ++i)
    if (_handlers[i] && _handlers[i]->_type == moved->_type) slot = i;
  if (slot == _handlers.size()) return;
  Vec3 d = moved->transform()->localPosition() - _handlerPos[slot];
  using T = ScaleHandlerObject::HandlerType;
  float w = _currentSize.x, h = _currentSize.y;
  switch (moved->_type) {
    // The frame stays centred on the owner, so a handle's move counts on both sides: a width of 1
    // with the right handle moved by 0.1 becomes 1.2.
    case T::Left: w = w - 2 * d.x; break;
    case T::Right: w = w + 2 * d.x; break;
    case T::Top: h = h + 2 * d.y; break;
    case T::Bottom: h = h - 2 * d.y; break;
  }
  _currentSize = {std::max(kMinSize, w), std::max(kMinSize, h)};
  Layout();
  // Worked from the starting values each time, so rounding does not build up over a drag. Start
  // size 2 at scale 1.5, now 3 wide, gives 2.25. A start size of 0 keeps the start scale and
  // avoids dividing by zero.
  float sx = _startSize.x > 0 ? _currentSize.x / _startSize.x * _startScale.x : _startScale.x;
  float sy = _startSize.y > 0 ? _currentSize.y / _startSize.y * _startScale.y : _startScale.y;
  if (snap) {
    sx = SnapScale(sx, _snapThreshold);
    sy = SnapScale(sy, _snapThreshold);
    // Brings the size back in step with the snapped scale for the next drag; a start scale of 0
    // cannot be divided by and is left out.
    if (_startScale.x != 0) _currentSize.x = sx / _startScale.x * _startSize.x;
    if (_startScale.y != 0) _currentSize.y = sy / _startScale.y * _startSize.y;
  }
  if (OnScaleChanged) OnScaleChanged(sx, sy);
}

}  // namespace umb
