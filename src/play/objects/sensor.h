#pragma once
#include <vector>

#include "platform/engine/component.h"

namespace umb {

class Transform;

/// Arms the sensor objects it lists while the player is inside it.
class Sensor : public Component {
 public:
  std::vector<Ref<Transform>> objectArray;

  void OnTriggerEnter2D(Collider2D* other) override;
  void OnTriggerExit2D(Collider2D* other) override;

 private:
  void Arm(bool on);
};

}  // namespace umb
