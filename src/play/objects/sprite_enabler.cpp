#include "play/objects/sprite_enabler.h"

#include "platform/engine/game_object.h"
#include "platform/physics/collider2d.h"
#include "platform/render/sprite_renderer.h"

namespace umb {

void SpriteEnabler::Start() {
  _collider = GetComponent<Collider2D>();
  _renderer = GetComponent<SpriteRenderer>();
  _haveCollider = _collider != nullptr;
  _haveRenderer = _renderer != nullptr;
  _layerBackup = gameObject()->layer();
  _isOnScreen = _haveRenderer && _renderer->isVisible();
  // Nothing has been drawn yet: start with the collider on, whatever the first visibility says.
  OnScreen();
}

void SpriteEnabler::Update() {
  if (!_haveRenderer || !IsAlive(_renderer)) {
    setEnabled(false);
    return;
  }
  bool visible = _renderer->isVisible();
  if (visible == _isOnScreen) return;
  _isOnScreen = visible;
  if (visible) OnScreen();
  else OffScreen();
}

// What is in view depends on the screen (its size, its shape, whether there is one at all): a collider or a
// layer that followed it would make the same input give another run on another screen, in a headless replay and
// in the server's check. The renderer leaves out what is out of view by itself; the level stays whole.
void SpriteEnabler::OnScreen() {
  if (_haveCollider && IsAlive(_collider)) _collider->setEnabled(true);
  gameObject()->setLayer(_layerBackup);
}

void SpriteEnabler::OffScreen() {}

}  // namespace umb
