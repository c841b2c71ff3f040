#pragma once
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/math_types.h"

namespace umb {

/// A soft radial light at its object's position; it shows through the darkness layer when that is on.
class Light2D : public Component {
 public:
  Rgba color{1, 0.95f, 0.85f, 1};
  float intensity = 1;
  /// World units from the centre to where the light has faded out.
  float radius = 3;

  void OnEnable() override;
  void OnDisable() override;
  ~Light2D() override;
  static const std::vector<Light2D*>& All();

 private:
  bool _registered = false;
};

/// The level's darkness: when on, the lit part of the world is multiplied by the global light plus every
/// Light2D, so only lit places show. Reset to off at every scene change.
class Lighting {
 public:
  static bool darknessEnabled() { return s_enabled; }
  static void setDarknessEnabled(bool on) { s_enabled = on; }
  /// Light everywhere, before any Light2D: colour times intensity (black by default).
  static Rgba globalColor() { return s_globalColor; }
  static float globalIntensity() { return s_globalIntensity; }
  static void setGlobalLight(Rgba color, float intensity) {
    s_globalColor = color;
    s_globalIntensity = intensity;
  }
  /// Renderers on sorting layers up to this order (and lit) are darkened; higher layers are drawn over the dark.
  static int darkenUpToLayerOrder() { return s_darkenUpTo; }
  static void setDarkenUpToLayerOrder(int order) { s_darkenUpTo = order; }
  static void Reset() {
    s_enabled = false;
    s_globalColor = {1, 1, 1, 1};
    s_globalIntensity = 0.06f;
    s_darkenUpTo = 100;
  }

 private:
  static inline bool s_enabled = false;
  static inline Rgba s_globalColor{1, 1, 1, 1};
  static inline float s_globalIntensity = 0.06f;
  static inline int s_darkenUpTo = 100;
};

}  // namespace umb
