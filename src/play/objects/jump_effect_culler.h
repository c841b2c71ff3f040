#pragma once
#include <cstdint>
#include <vector>

#include "platform/engine/component.h"
#include "platform/render/view_watch.h"

namespace umb {

class BoxCollider2D;
class JumpAction;
class Renderer;

/// Off-screen culling of a jumper, keyed on its particle picture: collider, launch and particles off while
/// it is out of view. The play view watch reports the changes once a frame after the Update hooks.
class JumpEffectCuller : public Component, private ViewWatch::Listener {
 public:
  ~JumpEffectCuller() override;
  Ref<BoxCollider2D> jumpCollider;
  Ref<JumpAction> jumpAction;
  Ref<Renderer> particleRenderer;

  bool IsOnScreen() const { return isOnScreen; }

  void Start() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  void ViewChanged(bool inside) override;
  void RendererGone() override {}
  void Follow();
  void Unfollow();
  void Apply(bool on);
  std::uint32_t _follow = 0;
  bool _begun = false;
  std::vector<Ref<Component>> parSystems;
  int nParticleSystem = 0;
  bool isOnScreen = false;
};

}  // namespace umb
