#pragma once
#include "platform/engine/component.h"
#include "platform/engine/event.h"
#include "platform/engine/math_types.h"
#include "platform/engine/routine.h"

namespace umb {

class Tilemap;

/// Pairs the teleports (0 with 1, 2 with 3, ...) and the keys with the doors found under its tilemap's object:
/// when it starts, and one second after the last tile change.
class TilemapUpdater : public Component {
 public:
  void Start() override;
  void OnDestroy() override;
  /// The pairing itself, in hierarchy order.
  void UpdateLinks();
  float delaySeconds = 1.0f;

 private:
  Ref<Tilemap> _tilemap;
  Event<Vec2i>::Id _listener = 0;
  RoutineId _pending;
};

}  // namespace umb
