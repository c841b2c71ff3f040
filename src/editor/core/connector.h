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
    GameObject* object = nullptr;
    DragObject* drag = nullptr;
    // Ends outlive the levels they point at (undo rebuilds the level): the id tells a freed end from a new one.
    std::uint64_t dragId = 0;
    std::uint64_t objectId = 0;
    Event<GameObject*, Vec2>::Id listener = 0;
  };
  void Bind(End& end, GameObject* obj, int point);
  void Unbind(End& end);
  End _start, _end;
};

}  // namespace umb
