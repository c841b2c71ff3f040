#pragma once
#include "platform/engine/engine_system.h"

namespace umb {

/// Advances the null audio device's clock by real frame time, so players without a sound card still finish.
class AudioSystem : public EngineSystem {
 public:
  void Animate(float dt, float unscaledDt) override;
};

}  // namespace umb
