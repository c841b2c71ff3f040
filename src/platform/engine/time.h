/*
 * Holds the engine's clock as static values that Engine, a friend, can write directly, while other
 * code reads them through accessors and may set only the scale, the fixed step and the target
 * rate.
 */
#pragma once
#include <cstdint>

namespace umb {

/// Frame clock of the engine. Inside FixedUpdate and the physics step `deltaTime()` is the fixed step.
class Time {
 public:
  // Lets the same movement code run in both kinds of update: the flag picks the step that fits the
  // caller.
  static float deltaTime() { return s_inFixed ? s_fixedDeltaTime : s_deltaTime; }
  static float unscaledDeltaTime() { return s_unscaledDeltaTime; }
  static float fixedDeltaTime() { return s_fixedDeltaTime; }
  static float timeScale() { return s_timeScale; }
  /// Scaled seconds since start.
  static double time() { return s_time; }
  static double unscaledTime() { return s_unscaledTime; }
  static double realtimeSinceStartup() { return s_unscaledTime; }
  static std::int64_t frameCount() { return s_frameCount; }
  static int targetFrameRate() { return s_targetFrameRate; }
  static bool inFixedTimeStep() { return s_inFixed; }

  // A negative scale is stored as 0, so -0.5 freezes instead of reversing.
  static void setTimeScale(float scale) { s_timeScale = scale < 0 ? 0 : scale; }
  static void setTargetFrameRate(int fps) { s_targetFrameRate = fps; }
  static void setFixedDeltaTime(float dt) { s_fixedDeltaTime = dt; }

 private:
  friend class Engine;
  friend class TimeTestAccess;
  static inline float s_deltaTime = 0;
  static inline float s_unscaledDeltaTime = 0;
  // A step of 0.02 s makes 50 steps for one simulated second.
  static inline float s_fixedDeltaTime = 0.02f;
  static inline float s_timeScale = 1;
  static inline double s_time = 0;
  static inline double s_unscaledTime = 0;
  static inline std::int64_t s_frameCount = 0;
  static inline int s_targetFrameRate = 60;
  static inline bool s_inFixed = false;
};

}  // namespace umb
