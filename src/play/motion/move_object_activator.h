#pragma once
#include "platform/engine/component.h"

namespace umb {

/// Starts the mover on its own object when the player runs into it, whatever the mover's trigger.
class MoveObjectActivator : public Component {
 public:
  void OnCollisionEnter2D(const Collision2D& collision) override;
};

}  // namespace umb
