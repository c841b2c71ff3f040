#pragma once
#include "platform/engine/engine_system.h"

namespace umb {

/// Drives TweenManager::Instance() from the frame loop's animation phase.
class TweenSystem : public EngineSystem {
 public:
  void Animate(float dt, float unscaledDt) override;
};

}  // namespace umb
