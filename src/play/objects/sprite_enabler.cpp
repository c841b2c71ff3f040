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

namespace {
// The renderer is one of this object's own components: it is alive while the object still holds it and it is
// not destroyed. Asking the object is far cheaper every frame than asking the world.
bool StillHeld(const GameObject* o, const Component* c) {
  for (const auto& own : o->components())
    if (own.get() == c) return !c->isDestroyed();
  return false;
}
}  // namespace

void SpriteEnabler::Update() {
  if (!_haveRenderer || !StillHeld(gameObject(), _renderer)) {
    setEnabled(false);
    return;
  }
  bool visible = _renderer->isVisible();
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
