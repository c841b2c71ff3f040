/*
 * Holds one shake preset as plain data; by default its strength acts on x and y, not z.
 */
#pragma once
#include "platform/engine/math_types.h"

namespace umb {

/// One camera shake preset.
struct ShakeAsset {
  Vec3 Strength{10, 10, 0};
  float Duration = 0.5f;
  int Vibrato = 10;
  float Randomness = 0.1f;
  float Smoothness = 0.1f;
  bool UseRandomInitialAngle = true;
  float InitialAngle = 0;
  Vec3 Rotation;
  bool IgnoreTimeScale = false;
};

}  // namespace umb
