#pragma once
#include "platform/engine/component.h"
#include "platform/engine/math_types.h"
#include "play/play_tuning.h"

namespace umb {

class PlayerController;

/// Critically damped smoothing of `current` toward `target` (kept velocity `velocity`, smoothing time `smoothTime`).
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt);
/// The same on each component, with one rule for passing the target.
Vec3 SmoothDamp(Vec3 current, Vec3 target, Vec3& velocity, float smoothTime, float dt);

/// The play camera: follows the player inside the level's limits and kills a player who leaves the level on
/// a side that kills (causes 10001 left, 10002 right, 10003 bottom, 10004 top).
class SmoothFollowCamera2D : public Component {
 public:
  static constexpr int kKillLeft = 10001, kKillRight = 10002, kKillBottom = 10003, kKillTop = 10004;

  float smoothTime = 0.2f;
  float lookAheadTrigger = 0.1f;
  float horizontalLookDistance = 2;
  float resetSpeed = 0.5f;
  float manualUpDownLookDistance = 3;
  Vec3 cameraOffset;
  /// Half height of the view used for the limits when the object has no render camera.
  float viewSize = 2.5f;
  /// Width over height used for the limits: the fixed play aspect, not the window's.
  float viewAspect = PlayerTuning::ViewAspect;

  void SetPlayer(GameObject* player);
  void ForcusToDoor(GameObject* door);
  void SetLimitBound(const BoundsBox& bounds);
  void SetCameraOffset(Vec3 offset) { cameraOffset = offset; }
  void SetLevelBoundKill(bool killLeft, bool killRight, bool killTop, bool killBottom);
  virtual void LookUp() { _lookDirectionModifier = Vec3{0, 1, 0} * manualUpDownLookDistance; }
  virtual void LookDown() { _lookDirectionModifier = Vec3{0, -1, 0} * manualUpDownLookDistance; }
  virtual void ResetLookUpDown() { _lookDirectionModifier = {}; }

  bool HasPlayer() const { return _havePlayer; }
  GameObject* Followed() const { return _player; }
  float minX() const { return _minX; }
  float maxX() const { return _maxX; }
  float minY() const { return _minY; }
  float maxY() const { return _maxY; }
  /// Half height of the view (the render camera's when there is one) and the play aspect.
  float ViewSize() const;
  float ViewAspect() const;

  void FixedUpdate() override;

 private:
  float _minX = -1e9f, _maxX = 1e9f, _minY = -1e9f, _maxY = 1e9f;
  Ref<GameObject> _player;
  Ref<PlayerController> _playerController;
  Vec3 _velocity;
  Vec3 _lastTargetPosition;
  bool _havePlayer = false;
  Vec3 _lookAheadPos;
  float _offsetZ = 0;
  Vec3 _lookDirectionModifier;
  float _startZ = -10;
  bool _killOnOutOfLeft = false, _killOnOutOfRight = false, _killOnOutOfTop = false, _killOnOutOfBottom = false;
  float _boundMinX = 0, _boundMinY = 0, _boundMaxX = 0, _boundMaxY = 0;
  bool _hasBounds = false;
};

}  // namespace umb
