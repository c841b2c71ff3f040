#pragma once
#include "platform/engine/component.h"
#include "play/ui/gravity_indicator.h"

namespace umb {

class IGravityTimer;
class Image;
class PlayerController;

/// A gravity indicator of its own (outside the in-level interface), shown exactly while a timer exists.
class GravityGameUi : public Component {
 public:
  Image* gravityTimeProgress = nullptr;
  Transform* gravityDirectionArrow = nullptr;
  bool gravityChangeEnabled = false;

  void SetGravityChanger(IGravityTimer* changer, PlayerController* player);
  void OnDestroy() override { _indicator.Detach(); }

 private:
  GravityIndicator _indicator;
};

}  // namespace umb
