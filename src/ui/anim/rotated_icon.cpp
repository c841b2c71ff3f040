#include "ui/anim/rotated_icon.h"

#include <cmath>

#include "platform/engine/time.h"
#include "platform/engine/transform.h"

namespace umb {

void RotatedIcon::Start() {
  _selfTransform = transform();
  _eulerAngles = _selfTransform->localEulerAngles();
}

void RotatedIcon::Update() {
  if (!_selfTransform) Start();
  // Kept in one turn so a long-lived spinner keeps its float precision.
  _eulerAngles.z = std::fmod(_eulerAngles.z + rotateSpeed * Time::unscaledDeltaTime(), 360.0f);
  _selfTransform->setLocalEulerAngles(_eulerAngles);
}

}  // namespace umb
