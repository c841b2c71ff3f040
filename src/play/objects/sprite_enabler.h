#pragma once
#include "play/level_object_hooks.h"
#include "platform/engine/component.h"

namespace umb {

class Collider2D;
class SpriteRenderer;

/// Off-screen culling: while its sprite is out of the camera's view the object's collider is off and the
/// object sits on layer 0. Only changes of visibility are acted on.
class SpriteEnabler : public Component, public ICullingComponent {
 public:
  int _layerDefault = 0;

  bool IsOnScreen() const { return _isOnScreen; }

  void Start() override;
  void Update() override;

 private:
  void OnScreen();
  void OffScreen();
  Ref<Collider2D> _collider;
  Ref<SpriteRenderer> _renderer;
  int _layerBackup = 0;
  bool _isOnScreen = true;
  bool _haveRenderer = false;
  bool _haveCollider = false;
};

}  // namespace umb
