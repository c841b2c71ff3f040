#include "play/objects/sprite_enabler.h"

#include "platform/engine/game_object.h"
#include "platform/physics/collider2d.h"
#include "platform/render/sprite_renderer.h"
#include "play/render_bridge.h"

namespace umb {

void SpriteEnabler::Start() {
  _collider = GetComponent<Collider2D>();
  _renderer = GetComponent<SpriteRenderer>();
  _haveCollider = _collider != nullptr;
  _haveRenderer = _renderer != nullptr;
  _layerBackup = gameObject()->layer();
  _isOnScreen = _haveRenderer && RenderBridge::InPlayView(_renderer);
  // Nothing has been drawn yet: start with the collider on, whatever the first visibility says.
  OnScreen();
}

void SpriteEnabler::Update() {
  if (!_haveRenderer || !IsAlive(_renderer)) {
    setEnabled(false);
    return;
  }
  bool visible = RenderBridge::InPlayView(_renderer);
  if (visible == _isOnScreen) return;
  _isOnScreen = visible;
  if (visible) OnScreen();
  else OffScreen();
}

void SpriteEnabler::OnScreen() {
  if (_haveCollider && IsAlive(_collider)) _collider->setEnabled(true);
  gameObject()->setLayer(_layerBackup);
}

void SpriteEnabler::OffScreen() {
  if (_haveCollider && IsAlive(_collider)) _collider->setEnabled(false);
  gameObject()->setLayer(_layerDefault);
}

}  // namespace umb
