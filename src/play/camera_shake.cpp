/*
 * Shakes the camera through a container placed between it and its parent. Shake turns its
 * parameters into a list of stages, and RunStages feeds the current stage's offset and angle into
 * shared fields once per frame. A single Smooth routine sums the offsets of all running shakes,
 * eases the container and the camera's z angle towards the targets, and ends through Complete once
 * everything has settled. Stage strength falls from step to step, and the last stage returns to
 * rest.
 */
#include "play/camera_shake.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/game_object.h"
#include "platform/engine/time.h"
#include "platform/engine/world.h"
#include "platform/log/debug.h"
#include "play/smooth_follow_camera2d.h"

namespace umb {

namespace {
Vec2 ClampLength(Vec2 v, float max) {
  float l = v.Length();
  return l > max && l > 0 ? v * (max / l) : v;
}
}  // namespace

CameraShake* CameraShake::Instance() {
  if (NotDestroyed(_instance)) return _instance;
  _instance = FindObjectOfType<CameraShake>();
  return _instance;
}

void CameraShake::Awake() {
  _instance = this;
  Transform* cam = transform();
  Transform* parent = cam->parent();
  _shakeParent = GameObject::Create("CameraShakeContainer", parent);
  _shakeParent->transform()->setLocalPosition({0, 0, 0});
  cam->SetParent(_shakeParent->transform(), true);
  // This resting z angle is what each shake turns around and what Complete restores, so a later
  // change of the camera's own z angle does not survive a shake.
  _originalRotation = cam->localEulerAngles().z;
}

void CameraShake::OnDestroy() {
  if (_instance == this) _instance = nullptr;
}

void CameraShake::LateUpdate() {
  if (!useFixedUpdate) _deltaTime = Time::deltaTime();
}

void CameraShake::FixedUpdate() {
  if (useFixedUpdate) _deltaTime = Time::fixedDeltaTime();
}

void CameraShake::Shake(int presetIndex) {
  if (presetIndex < 0 || presetIndex >= static_cast<int>(ShakePresets.size())) {
    Debug::Log("Could not find a shake preset with the index: " + std::to_string(presetIndex));
    return;
  }
  const ShakeAsset& a = ShakePresets[presetIndex];
  Shake(a.Duration, a.Strength, a.Vibrato, a.Randomness, a.UseRandomInitialAngle ? -1.0f : a.InitialAngle, a.Rotation,
        a.Smoothness, a.IgnoreTimeScale);
}

void CameraShake::Shake(float duration, Vec3 strength, int vibrato, float randomness, float initialAngle,
                        Vec3 rotation, float smoothness, bool ignoreTimeScale) {
  if (!isActiveAndEnabled()) return;
  // At least two stages, so there is one real offset plus the closing return to rest even with
  // vibrato 0 or below.
  int n = std::max(vibrato + 1, 2);
  std::vector<float> d(n);
  float sum = 0;
  for (int i = 0; i < n; ++i) sum += d[i] = static_cast<float>(i + 1) / n * duration;
  // Later stages last longer, and the scaling makes them add up to duration. With vibrato 3 and
  // duration 1, n is 4 and the raw 0.25, 0.5, 0.75, 1 (sum 2.5) become 0.1, 0.2, 0.3, 0.4.
  for (float& x : d) x *= sum > 0 ? duration / sum : 0;
  Vec2 str{strength.x, strength.y};
  float m = str.Length();
  float decay = m / n;
  std::uniform_int_distribution<int> r90(-90, 89);
  std::uniform_real_distribution<float> r360(0, 360);
  // An initialAngle of exactly -1 asks for a random start direction; the preset overload passes it
  // for UseRandomInitialAngle.
  float a = initialAngle == -1.0f ? r360(_random) : initialAngle;
  std::vector<Stage> stages;
  for (int i = 0; i < n - 1; ++i) {
    // Each further stage points roughly opposite to the one before; randomness 0 makes it an exact
    // half turn.
    if (i > 0) a = a - 180.0f + r90(_random) * randomness;
    Vec2 raw{m * std::cos(a * kDeg2Rad), m * std::sin(a * kDeg2Rad)};
    // The turn about the vertical axis shortens x (z carries the rest).
    raw.x *= std::cos(r90(_random) * randomness * kDeg2Rad);
    float x = Clamp(raw.x, -std::fabs(strength.x), std::fabs(strength.x));
    float y = ClampLength({x, raw.y}, std::fabs(str.y)).y;
    // The offset length drops by an equal share per stage: strength 1 with n = 4 gives 1, 0.75,
    // 0.5, then the rest stage.
    m -= decay;
    str = ClampLength(str, std::max(m, 0.0f));
    // The tilt fades and changes sign: for n = 4 it is rotation.z times 1, -2/3, 1/3.
    float k = 1.0f - static_cast<float>(i) / (n - 1);
    float rot = rotation.z * k * (i % 2 == 1 ? -1.0f : 1.0f);
    stages.push_back({{x, y, 0}, _originalRotation + rot, d[i]});
  }
  stages.push_back({{0, 0, 0}, _originalRotation, d[n - 1]});
  _smoothness = smoothness;
  _ignoreTimeScale = ignoreTimeScale;
  _shakeRoutines.push_back(StartCoroutine(RunStages(std::move(stages), smoothness, ignoreTimeScale)));
  // Overlapping shakes share one Smooth routine; a second one would clear the offsets and move the
  // container twice per frame.
  if (!_smoothing) {
    _smoothing = true;
    _smoothRoutine = StartCoroutine(Smooth());
  }
}

Routine CameraShake::RunStages(std::vector<Stage> stages, float /*smoothness*/, bool ignoreTimeScale) {
  for (const Stage& s : stages) {
    _rotationTime = 0;
    _rotationVelocity = 0;
    float elapsed = 0;
    while (elapsed < s.duration) {
      // The offset is pushed again every frame because Smooth empties the list after using it; a
      // stage that stops pushing stops pulling.
      _shakePositions.push_back(s.offset);
      _rotationTarget = s.rotationZ;
      co_await NextFrame{};
      elapsed += ignoreTimeScale ? Time::unscaledDeltaTime() : _deltaTime;
    }
  }
}

Routine CameraShake::Smooth() {
  while (true) {
    Transform* c = _shakeParent ? _shakeParent->transform() : nullptr;
    if (!c) co_return;
    float camRot = transform()->localEulerAngles().z;
    // The routine ends only when no shake pushed an offset and both container and angle are within
    // 0.01 of rest.
    if (_shakePositions.empty() && (c->localPosition() - _influencesSum).Length() < 0.01f &&
        std::fabs(camRot - _originalRotation) < 0.01f) {
      Complete();
      co_return;
    }
    float dt = _ignoreTimeScale ? Time::unscaledDeltaTime() : _deltaTime;
    Vec3 target = _influencesSum;
    for (Vec3 p : _shakePositions) target += p;
    // While time stands still the container is put at zero, and the easing, which needs a positive
    // step, is skipped.
    if (dt <= 0) c->setLocalPosition({0, 0, 0});
    else c->setLocalPosition(SmoothDamp(c->localPosition(), target, _shakeVelocity, _smoothness, dt));
    _shakePositions.clear();
    if (dt > 0) _rotationTime = SmoothDamp(_rotationTime, 1.0f, _rotationVelocity, _smoothness, dt);
    Vec3 e = transform()->localEulerAngles();
    transform()->setLocalEulerAngles({e.x, e.y, Lerp(camRot, _rotationTarget, Clamp01(_rotationTime))});
    // Falls back to the resting angle unless a running stage sets its own target again before the
    // next pass.
    _rotationTarget = _originalRotation;
    co_await NextFrame{};
  }
}

void CameraShake::Complete() {
  if (_shakeParent) _shakeParent->transform()->setLocalPosition(_influencesSum);
  Vec3 e = transform()->localEulerAngles();
  transform()->setLocalEulerAngles({e.x, e.y, _originalRotation});
  // Cleared before the callback, so a handler that calls Shake can start a new Smooth routine.
  _smoothing = false;
  _smoothRoutine = {};
  if (OnShakeCompleted) OnShakeCompleted();
}

void CameraShake::StopShaking() {
  // The stage routines are stopped first so that none pushes an offset after the list is cleared;
  // Complete then snaps to rest and fires OnShakeCompleted.
  for (RoutineId id : _shakeRoutines) StopCoroutine(id);
  _shakeRoutines.clear();
  if (_smoothRoutine) StopCoroutine(_smoothRoutine);
  _shakePositions.clear();
  _shakeVelocity = {};
  Complete();
}

}  // namespace umb
