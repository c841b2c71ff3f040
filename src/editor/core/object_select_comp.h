#pragma once
#include "platform/engine/component.h"
#include "platform/engine/game_object.h"

namespace umb {

class LineRenderer;

/// The frame drawn round the selected object, a little larger than its picture; it follows the object.
class ObjectSelectComp : public Component {
 public:
  LineRenderer* _selectSprite = nullptr;
  float _minMove = 0.05f;
  float _paddingSize = 0.16f;

  void SetTarget(GameObject* target);
  GameObject* Target() const { return _hasTarget && IsAlive(_targetObject) ? _targetObject : nullptr; }
  void Reset();
  /// The frame's size as last drawn.
  Vec2 FrameSize() const { return _frameSize; }

  void LateUpdate() override;

 private:
  void Refresh();
  Ref<GameObject> _targetObject;
  bool _hasTarget = false;
  Vec3 _lastScale, _lastPos, _offset;
  bool _dirty = false;
  Vec2 _frameSize;
};

}  // namespace umb
