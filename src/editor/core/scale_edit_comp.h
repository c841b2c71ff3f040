#pragma once
#include <array>
#include <functional>

#include "platform/engine/component.h"
#include "platform/engine/game_object.h"

namespace umb {

class LineRenderer;
class ScaleHandlerObject;

/// The scale box round an object: four handles on its edges; dragging one grows or shrinks the box about its
/// centre and reports the scale, releasing it snaps the scale to tenths (and to whole numbers within 0.1).
class ScaleEditComp : public Component {
 public:
  LineRenderer* _rect = nullptr;
  /// Slots: left, top, right, bottom.
  std::array<ScaleHandlerObject*, 4> _handlers{};
  float _padding = 0.4f;
  float _snapThreshold = 0.1f;
  std::function<void(float, float)> OnScaleChanged;

  void SetTarget(GameObject* owner);
  GameObject* Owner() const { return IsAlive(_owner) ? _owner : nullptr; }
  Vec2 CurrentSize() const { return _currentSize; }
  /// Binds to every handle's events (the scene calls it once the handles exist).
  void BindHandlers();

  void OnHanlderPositionChanged(GameObject* obj, Vec2 pos);
  void OnHandlerPositionFinish(GameObject* obj, Vec2 pos);
  /// The snapping rule of a released handle.
  static float SnapScale(float s, float threshold = 0.1f);

  void LateUpdate() override;

 private:
  void Follow();
  void Layout();
  void ChangeSize(GameObject* handle, bool snap);
  Ref<GameObject> _owner;
  Vec2 _startSize, _startScale, _currentSize;
  std::array<Vec3, 4> _handlerPos{};
};

}  // namespace umb
