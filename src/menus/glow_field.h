#pragma once
#include <cstdint>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/math_types.h"

namespace umb {

class Image;
class RectTransform;

/// The living background of the menus: soft motes of light drifting up through the dark, swaying and
/// breathing. Put it on a stretched element; it fills that element with `count` motes on real time.
class GlowField : public Component {
 public:
  int count = 48;
  Rgba colorA{0.20f, 0.82f, 1.0f, 1};
  Rgba colorB{0.55f, 0.45f, 1.0f, 1};
  /// Canvas units per second, upwards.
  float riseSpeed = 14;
  /// Fixed seed: the same motes every run, so screenshots compare.
  std::uint32_t seed = 7;

  /// Moves the motes' colours to a new pair over about half a second.
  void SetTint(Rgba a, Rgba b);

  void Start() override;
  void Update() override;

 private:
  struct Mote {
    Ref<Image> image;
    Vec2 pos;  ///< fractions of the field
    float size = 10, speed = 1, phase = 0, sway = 0, brightness = 1;
    bool second = false;  ///< tinted by colorB
  };
  float Rand();
  void Place(Mote& m);
  std::vector<Mote> _motes;
  std::uint32_t _state = 0;
  float _time = 0;
  Rgba _shownA{}, _shownB{};
};

}  // namespace umb
