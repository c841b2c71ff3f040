#pragma once
#include "platform/tween/tween.h"

namespace umb {

class Image;
class IGravityTimer;
class PlayerController;
class Transform;

/// The gravity timer's picture: a ring filled with the part of the period left and an arrow that turns in
/// 0.1 s to point down (0 degrees) for gravity >= 0 and up (180 degrees) below 0. Shared by the in-level
/// interface and the separate indicator.
class GravityIndicator {
 public:
  Image* progress = nullptr;
  Transform* arrow = nullptr;

  /// Takes over the timer (null: none). The arrow jumps to the current gravity.
  void Attach(IGravityTimer* timer, PlayerController* player);
  void SetPlayer(PlayerController* player) { _player = player; }
  bool hasTimer() const { return _timer != nullptr; }
  /// Once a frame: the ring from the timer, the arrow from the player's gravity.
  void Tick();
  /// The angle the arrow is turning to.
  float targetAngle() const { return _target; }

 private:
  float GravityAngle() const;
  IGravityTimer* _timer = nullptr;
  PlayerController* _player = nullptr;
  float _target = 0;
  TweenPtr _turn;
  bool _warned = false;
};

}  // namespace umb
