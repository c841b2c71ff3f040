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
  BoxCollider2D* jumpCollider = nullptr;
  JumpAction* jumpAction = nullptr;
  Renderer* particleRenderer = nullptr;

  bool IsOnScreen() const { return isOnScreen; }

  void Start() override;
  void Update() override;

 private:
  void Apply(bool on);
  std::vector<Component*> parSystems;
  int nParticleSystem = 0;
  bool isOnScreen = false;
};

}  // namespace umb
