#pragma once
#include "platform/engine/component.h"
#include "platform/physics/physics_types.h"
#include "play/play_tuning.h"

namespace umb {

class PlayerController;

/// A trigger on the character that records the approach velocity when a wall enters it.
class WallHitDetection : public Component {
 public:
  PlayerController* _player = nullptr;
  LayerMask _wallLayer = PlayLayers::WhatIsWall;
  void OnTriggerEnter2D(Collider2D* other) override;
};

}  // namespace umb
