#pragma once
#include "platform/engine/component.h"

namespace umb {

/// The goal portal: the player entering it wins the level.
class Goal : public Component {
 public:
  void OnTriggerEnter2D(Collider2D* other) override;
};

}  // namespace umb
