#pragma once
#include "platform/engine/component.h"
#include "platform/engine/event.h"

namespace umb {

class DragObject;
class LineRenderer;

/// A line between two related objects (key and door, two portals, a trigger and its platform); an end on a drag
/// object follows it while it is dragged.
class Connector : public Component {
 public:
  LineRenderer* _lineRenderer = nullptr;

  GameObject* StartObject() const { return _start.object; }
  GameObject* EndObject() const { return _end.object; }
  void SetStartObject(GameObject* obj);
  void SetEndObject(GameObject* obj);
  void Redraw();

  void Awake() override;
  void OnDestroy() override;

 private:
  struct End {
    // Ends outlive the levels they point at (undo rebuilds the level): references tell a freed end from a new
    // object at the same address.
    Ref<GameObject> object;
    Ref<DragObject> drag;
    Event<GameObject*, Vec2>::Id listener = 0;
  };
  void Bind(End& end, GameObject* obj, int point);
  void Unbind(End& end);
  End _start, _end;
};

}  // namespace umb
