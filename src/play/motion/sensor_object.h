#pragma once
#include "platform/engine/component.h"
#include "play/level_object_hooks.h"

namespace umb {

/// Armed while the player stands inside one of the sensors that list this object; movers read it.
class SensorObject : public Component, public ISensorArmed {
 public:
  bool shouldAction = false;

  void Disarm() override { shouldAction = false; }
};

}  // namespace umb
