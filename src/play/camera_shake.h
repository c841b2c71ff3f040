/*
 * Declares the camera shaker and the state its routines share. Each Shake call adds one RunStages
 * routine, while a single Smooth routine serves them all and defines IsShaking. Instance finds a
 * component lazily when Awake has not set one yet.
 */
#pragma once
#include <functional>
#include <random>
#include <vector>

#include "platform/engine/component.h"
#include "play/shake_asset.h"

namespace umb {

/// Shakes the camera by moving a container inserted above it, so following and shaking add up.
class CameraShake : public Component {
 public:
  static CameraShake* Instance();
  std::function<void()> OnShakeCompleted;
  std::vector<ShakeAsset> ShakePresets;
  bool useFixedUpdate = false;

  void Shake(int presetIndex);
  void Shake(float duration, Vec3 strength, int vibrato, float randomness, float initialAngle, Vec3 rotation,
             float smoothness, bool ignoreTimeScale);
  void StopShaking();
  bool IsShaking() const { return _smoothing; }
  GameObject* ShakeParent() const { return _shakeParent; }

  void Awake() override;
  void OnDestroy() override;
  void LateUpdate() override;
  void FixedUpdate() override;

 private:
  struct Stage {
    Vec3 offset;
    float rotationZ = 0;
    float duration = 0;
  };
  Routine RunStages(std::vector<Stage> stages, float smoothness, bool ignoreTimeScale);
  Routine Smooth();
  void Complete();

  static inline CameraShake* _instance = nullptr;
  GameObject* _shakeParent = nullptr;
  std::vector<RoutineId> _shakeRoutines;
  bool _smoothing = false;
  RoutineId _smoothRoutine;
  Vec3 _shakeVelocity;
  // Offsets wanted for the current frame, one per running shake; Smooth adds them up and clears
  // the list.
  std::vector<Vec3> _shakePositions;
  // _rotationTime is not a clock but an eased 0 to 1 weight, restarted with each stage.
  float _rotationTarget = 0, _originalRotation = 0, _rotationTime = 0, _rotationVelocity = 0;
  Vec3 _influencesSum;
  float _deltaTime = 0;
  float _smoothness = 0.1f;
  bool _ignoreTimeScale = false;
  // The fixed seed makes the sequence of random shakes repeat from one instance to the next.
  std::mt19937 _random{12345};
};

}  // namespace umb
