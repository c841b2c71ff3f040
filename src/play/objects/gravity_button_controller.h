#pragma once
#include "platform/engine/math_types.h"
#include "play/base_reset_object.h"
#include "play/level_object_hooks.h"
#include "play/objects/hide_direction.h"

namespace umb {

/// A button that flips gravity once when touched and then slides out of sight.
class GravityButtonController : public BaseResetObject, public ICheckpointLock {
 public:
  HideDirection hideDirection = HideDirection::Down;
  float moveDistance = 1;

  bool IsDone() const { return _isDone; }
  bool IsHiding() const { return _shouldHide; }
  /// The slide direction for a button turned `degrees` about the view axis, mirrored when `scaleY` < 0.
  static HideDirection DirectionFor(float degrees, float scaleY);

  void Start() override;
  void Update() override;
  void OnTriggerEnter2D(Collider2D* other) override;
  void DoReset() override;
  void OnCheckpointTaken() override;

 private:
  Vec3 Offset() const;
  bool _shouldHide = false;
  Vec3 _posToHide;
  float _hideSpeed = 0.5f;
  bool _isDone = false;
};

}  // namespace umb
