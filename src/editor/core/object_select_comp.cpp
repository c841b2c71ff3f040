/*
 * Draws a rectangle round a chosen object and keeps it there. SetTarget notes the object's scale,
 * position and picture offset, LateUpdate takes over later changes, and Refresh places the frame
 * from the noted position.
 */
#include "editor/core/object_select_comp.h"

#include <cmath>

#include "editor/touch/editor_utils.h"
#include "platform/engine/game_object.h"
#include "platform/render/line_renderer.h"
#include "platform/render/sprite_renderer.h"

namespace umb {

void ObjectSelectComp::Reset() {
  _targetObject = nullptr;
  _hasTarget = false;
  _lastScale = _lastPos = _offset = {};
  _dirty = false;
}

void ObjectSelectComp::SetTarget(GameObject* target) {
  // Clearing first means that a destroyed target leaves no old one behind to follow.
  Reset();
  if (!NotDestroyed(target)) {
    gameObject()->SetActive(false);
    return;
  }
  _targetObject = target;
  _hasTarget = true;
  _lastScale = target->transform()->localScale();
  _lastPos = target->transform()->position();
  gameObject()->SetActive(true);
  _dirty = true;
  // The offset counts only when the sprite found sits on a direct child; otherwise the frame
  // centres on the target's own position.
  if (auto* sprite = target->GetComponentInChildren<SpriteRenderer>())
    if (sprite->transform()->parent() == target->transform()) _offset = sprite->transform()->localPosition();
  Refresh();
}

void ObjectSelectComp::LateUpdate() {
  if (!_hasTarget) return;
  if (!IsAlive(_targetObject)) {
    Reset();
    gameObject()->SetActive(false);
    return;
  }
  Vec3 s = _targetObject->transform()->localScale(), p = _targetObject->transform()->position();
  // Measured against the last noted values, not the last frame, so slow drift adds up: at 0.05,
  // steps of 0.02 are taken over on the third.
  if (std::fabs(s.x - _lastScale.x) > _minMove || std::fabs(s.y - _lastScale.y) > _minMove ||
      std::fabs(p.x - _lastPos.x) > _minMove || std::fabs(p.y - _lastPos.y) > _minMove) {
    _lastScale = s;
    _lastPos = p;
  }
  if (_dirty) Refresh();
}

void ObjectSelectComp::Refresh() {
  Vec2 size = EditorUtils::GetObjectSize(_targetObject, true) + Vec2{_paddingSize, _paddingSize};
  _frameSize = size;
  Vec3 at = _lastPos + Vec3{_offset.x, _offset.y, 0};
  transform()->setPosition(at);
  if (!_selectSprite) return;
  float hw = size.x / 2, hh = size.y / 2;
  _selectSprite->useWorldSpace = false;
  _selectSprite->loop = true;
  _selectSprite->SetPositions({{-hw, -hh, 0}, {hw, -hh, 0}, {hw, hh, 0}, {-hw, hh, 0}});
}

}  // namespace umb
