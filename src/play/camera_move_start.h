#pragma once
#include "platform/engine/component.h"
#include "platform/engine/math_types.h"
#include "platform/tween/tween.h"

namespace umb {

/// The level-start pan: the camera runs through the positions of this object's children, then the level
/// starts (player, movers, gravity timer, interface). A tap skips it.
class CameraMoveStart : public Component {
 public:
  float moveSpeed = 2;
  float delayToStart = 0.5f;
  bool isFinish = true;
  bool isSkipping = false;

  void StartCameraMove(const BoundsBox& bounds);
  void DoSkip();
  void Update() override;

 private:
  void OnFinish();
  TweenPtr _movingTween;
  bool _started = false;
  bool _finished = false;
};

}  // namespace umb
