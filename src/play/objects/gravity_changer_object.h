#pragma once
#include "platform/engine/component.h"
#include "platform/engine/event.h"
#include "play/level_object_hooks.h"

namespace umb {

class GravityChanger;
class PlayerController;
class SpriteRenderer;

/// The visible marker of a gravity-timer level: a blue glow while gravity is normal, red while reversed.
class GravityChangerObject : public Component, public IGravityMarker {
 public:
  Ref<SpriteRenderer> _glowBlue;
  Ref<SpriteRenderer> _glowRed;

  void SetGravity(GravityChanger* changer, PlayerController* player);
  /// The level loader's call: its presence gives the level a gravity timer, which it then connects here.
  void SetGravity(IGravityTimer* timer, PlayerController* player) override;
  void OnGravityChanged(float value);
  GravityChanger* Gravity() const { return _gravity; }

  void OnDisable() override;

 private:
  Ref<GravityChanger> _gravity;
  Event<float>::Id _listener = 0;
};

}  // namespace umb
