#pragma once
#include <cstdint>

#include "play/level_object_hooks.h"
#include "platform/engine/component.h"
#include "platform/render/view_watch.h"

namespace umb {

class Collider2D;
class SpriteRenderer;

/// Off-screen culling: while its sprite is out of the camera's view the object's collider is off and the
/// object sits on layer 0. Only changes of visibility are acted on; the play view watch reports them once a
/// frame after the Update hooks, so an object that stays out of view costs nothing.
class SpriteEnabler : public Component, public ICullingComponent, private ViewWatch::Listener {
 public:
  ~SpriteEnabler() override;
  int _layerDefault = 0;

  bool IsOnScreen() const { return _isOnScreen; }

  void Start() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  void ViewChanged(bool inside) override;
  void RendererGone() override;
  void Follow();
  void Unfollow();
  void OnScreen();
  void OffScreen();
  Ref<Collider2D> _collider;
  Ref<SpriteRenderer> _renderer;
  std::uint32_t _follow = 0;
  int _layerBackup = 0;
  bool _isOnScreen = true;
  bool _haveRenderer = false;
  bool _haveCollider = false;
  bool _begun = false;
};

}  // namespace umb
