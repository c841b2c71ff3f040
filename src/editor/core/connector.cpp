/*
 * Draws a straight line between two objects. Setting an end subscribes to its drag events, which
 * move only that end's point, while Redraw sets both points from the objects' positions.
 */
#include "editor/core/connector.h"

#include "editor/touch/touch_object.h"
#include "platform/engine/game_object.h"
#include "platform/render/line_renderer.h"

namespace umb {

void Connector::Awake() {
  if (!_lineRenderer) _lineRenderer = GetComponent<LineRenderer>();
}

void Connector::OnDestroy() {
  Unbind(_start);
  Unbind(_end);
}

// The listener captures this connector, so it must be removed before the connector goes or the end
// changes. A dead drag object is skipped.
void Connector::Unbind(End& end) {
  if (IsAlive(end.drag) && end.listener) end.drag->PositionEvent().RemoveListener(end.listener);
  end.drag = nullptr;
  end.listener = 0;
}

void Connector::Bind(End& end, GameObject* obj, int point) {
  Unbind(end);
  end.object = obj;
  if (NotDestroyed(obj))
    if (auto* drag = obj->GetComponent<DragObject>()) {
      end.drag = drag;
      // A drag can arrive before both ends are set, when the line may not yet have two points.
      end.listener = drag->PositionEvent().AddListener([this, point](GameObject*, Vec2 p) {
        if (_lineRenderer && _lineRenderer->positionCount() == 2)
          _lineRenderer->points[static_cast<std::size_t>(point)] = {p.x, p.y, 0};
      });
    }
  Redraw();
}

void Connector::SetStartObject(GameObject* obj) { Bind(_start, obj, 0); }
void Connector::SetEndObject(GameObject* obj) { Bind(_end, obj, 1); }

void Connector::Redraw() {
  if (!_lineRenderer || !IsAlive(_start.object) || !IsAlive(_end.object)) return;
  Vec3 a = _start.object->transform()->position(), b = _end.object->transform()->position();
  _lineRenderer->SetPositions({{a.x, a.y, 0}, {b.x, b.y, 0}});
}

}  // namespace umb
