#pragma once
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/math_types.h"

namespace umb {

class Image;

/// The game's glowing character running behind the main menu: along the floor, turning at the walls, and
/// now and then falling to the ceiling and back as its gravity flips, with a fading trail. Put it on a
/// stretched element; it runs on real time.
class MenuRunner : public Component {
 public:
  Rgba color{0.55f, 0.95f, 1.0f, 1};
  float speed = 240;       ///< canvas units per second
  float margin = 22;       ///< distance of the floor and ceiling from the edges
  float flipEvery = 4.2f;  ///< seconds between gravity flips
  float fallTime = 0.75f;  ///< seconds of a fall from floor to ceiling

  void Start() override;
  void Update() override;
  Vec2 position() const { return _pos; }

 private:
  Image* MakeGlow(float size, float alpha);
  void Place(Image* image, Vec2 p);
  Image* _core = nullptr;
  Image* _halo = nullptr;
  std::vector<Image*> _trail;
  std::vector<Vec2> _history;
  Vec2 _pos{0, 0};
  float _dir = 1;
  bool _up = false;       ///< gravity points up: the character runs on the ceiling
  float _fall = -1;       ///< seconds into a fall, or -1
  float _sinceFlip = 0;
  float _trailClock = 0;
};

}  // namespace umb
