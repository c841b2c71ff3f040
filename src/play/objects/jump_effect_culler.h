#pragma once
#include <vector>

#include "platform/engine/component.h"

namespace umb {

class BoxCollider2D;
class JumpAction;
class Renderer;

/// Off-screen culling of a jumper, keyed on its particle picture: collider, launch and particles off while
/// it is out of view.
class JumpEffectCuller : public Component {
 public:
  Ref<BoxCollider2D> jumpCollider;
  Ref<JumpAction> jumpAction;
  Ref<Renderer> particleRenderer;

  bool IsOnScreen() const { return isOnScreen; }

  void Start() override;
  void Update() override;

 private:
  void Apply(bool on);
  std::vector<Ref<Component>> parSystems;
  int nParticleSystem = 0;
  bool isOnScreen = false;
};

}  // namespace umb
