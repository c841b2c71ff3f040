#pragma once
#include <memory>

#include "platform/engine/component.h"
#include "platform/engine/event.h"
#include "platform/engine/math_types.h"

namespace umb {

class InputHelper;
class QuadTree;
class TouchObject;

/// Editor touch events carry the picked object (or none) and the world position.
using EditorTouchEvent = Event<GameObject*, Vec3>;
using EditorTouchMoveEvent = Event<GameObject*, Vec3, Vec3>;

/// The editor's one finger on the level view: picks the touchable object under it through the quadtree, lets it
/// follow the finger, tells taps, long presses and drags apart, snaps released objects to cell centres and raises
/// start touch, move, start hold, click or end hold, and end, in that order.
class TouchManager : public Component {
 public:
  /// Touch priority: a higher layer wins where objects overlap.
  enum class Layer { Decor = 0, Object = 1, Tilemap = 2, Trigger = 3, MoveDot = 4, ScaleHandle = 5 };

  static TouchManager* Instance() { return s_instance; }

  float _holdTime = 1.0f;
  float _minDragValue = 0.1f;
  EditorTouchEvent _startTouchEvent, _clickEvent, _startHoldEvent, _endHoldEvent, _endEvent;
  EditorTouchMoveEvent _moveEvent;
  bool ObjectMoveEnabled = true;

  bool SnapGrid() const { return _snapGrid; }
  void SetSnapGrid(bool value) { _snapGrid = value; }
  QuadTree* Root() const { return _quad; }

  void Add(TouchObject* obj);
  /// Forgets `obj` as the picked object; the object removes itself from the index.
  void Remove(TouchObject* obj);
  /// Snaps `obj` to the nearest cell centre (while snapping is on) and tells a drag object; the snapped position.
  Vec3 SnapObject(TouchObject* obj);
  /// The nearest cell centre while snapping is on, else `pos` (an exact half goes to the even neighbour).
  Vec3 GetSnapPosition(Vec3 pos) const;
  /// A touch is in progress (between start touch and end).
  bool IsTouching() const { return _hasTouched; }
  TouchObject* CurrentObject() const { return _currentObject; }

  // The input source's handlers (public so a test or another source can drive them).
  void OnTouchBegan(Vec3 worldPos);
  void OnTouchMoved(Vec3 worldPos, Vec3 delta);
  void OnTouchEnded(Vec3 worldPos);

  TouchManager();
  ~TouchManager() override;
  void Awake() override;
  void Update() override;
  void OnDestroy() override;

 private:
  static inline TouchManager* s_instance = nullptr;
  std::unique_ptr<InputHelper> _input;
  QuadTree* _quad = nullptr;
  Ref<TouchObject> _currentObject;
  bool _snapGrid = true;
  bool _holding = false, _moving = false, _hasTouched = false;
  Vec3 _lastPosition, _startPosition;
  float _timer = 0;
};

}  // namespace umb
