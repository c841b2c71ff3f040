#pragma once
#include <vector>

#include "platform/engine/component.h"

namespace umb {

/// Plays every particle system below its object at once (landing, wall hit, pick-up bursts).
class ParticlesActivator : public Component {
 public:
  void Play();
  /// True when none of them is playing.
  bool IsFinished();

 private:
  void Collect();
  std::vector<Component*> _particles;
  bool _initialized = false;
};

}  // namespace umb
