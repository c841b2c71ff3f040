#pragma once
#include <memory>

#include "platform/engine/ref.h"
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
  GravityIndicator() = default;
  GravityIndicator(const GravityIndicator&) = delete;
  GravityIndicator& operator=(const GravityIndicator&) = delete;
  ~GravityIndicator();

  Image* progress = nullptr;
  Transform* arrow = nullptr;

  /// Takes over the timer's progress callback (null: none). The arrow jumps to the current gravity.
  void Attach(IGravityTimer* timer, PlayerController* player);
  void SetPlayer(PlayerController* player);
  bool hasTimer() const { return _timer != nullptr; }
  /// The angle the arrow is turning to.
  float targetAngle() const { return _target; }
  /// Stops listening to the timer and turning the arrow (its owner is going).
  void Detach();
  /// One report of the timer: fraction of the period left and the gravity it reports.
  void OnProgress(float fractionLeft, float gravity);

 private:
  float AngleFor(float gravity) const;
  IGravityTimer* _timer = nullptr;
  Ref<PlayerController> _player;
  float _target = 0;
  TweenPtr _turn;
  // The timer may outlive this indicator within a frame of a scene change: its callback checks this first.
  std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

}  // namespace umb
